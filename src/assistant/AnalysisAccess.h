#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "model/JSONValue.h"

namespace vantora {

class AppInfoStore;
class PlanScores;
class TrackedApp;

// What the assistant's Plan answers need of the keyword analysis: the scores the Plan reads,
// the look-ups that fill them, and the state of a run. The analysis session provides it; until
// one is given, the tools that need it are not offered.
class AnalysisAccess {
public:
    virtual ~AnalysisAccess() = default;

    // The scores held in memory, as the Plan export reads them.
    virtual const PlanScores& scores() const = 0;
    // Loads the app's rank history and asks for the scores of its newest run in the storefront.
    virtual QCoro::Task<void> prepareLookups(QString appId, QString storefront) = 0;
    // Waits up to the seconds for the score look-ups of the app's newest run in the storefront,
    // the loading of what the answer reads included; true when they are still running at the
    // end, false at once while a run is under way. Throws at once, with why, when no look-up
    // can be made.
    virtual QCoro::Task<bool> awaitScores(QString appId, QString storefront, double seconds) = 0;
    // The App Store id of the app whose analysis runs; none while no analysis runs.
    virtual std::optional<QString> runningAppId() const = 0;
    virtual bool isSignedIn() const = 0;
    // Starts a keyword analysis of the app in the storefront it shows, with the saved settings.
    virtual void findKeywords(const QString& appId) = 0;
    // The state of the app's keyword analysis, as the keywords tool embeds it.
    virtual JSONValue analysisStatus(const QString& appId) const = 0;
    // The public facts of apps, shared with the rest of the program.
    virtual AppInfoStore& appInfo() const = 0;
    // The searches followed for the app in the storefront's newest run; none without a run.
    virtual QStringList followedSearches(const TrackedApp& app, const QString& storefront) const = 0;
};

} // namespace vantora
