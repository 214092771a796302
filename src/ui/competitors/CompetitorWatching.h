#pragma once

#include <optional>

#include <QString>

namespace vantora {

class AnalysisSession;

// What a competitor screen hands to the watch list to start watching an app.
struct CompetitorWatching {
    QString appId;
    QString storefront;
    QString name;
    std::optional<QString> seller;
    std::optional<QString> artwork;
    std::optional<QString> storeURL;
    QString ownAppId;

    // Adds the app in a task of its own that outlives the screen; the watch list keeps any
    // failure to itself.
    void start(AnalysisSession& session) const;
};

} // namespace vantora
