#pragma once

#include <optional>

#include <QString>

namespace vantora {

class TrackedApp;
class UserDefaults;

// A subtitle written to a version that is not live yet.
struct PendingSubtitle {
    QString subtitle;
    QString version;

    bool operator==(const PendingSubtitle& other) const = default;
};

// Which subtitle an app's Plan in a storefront is built around when no caller names one: the
// subtitle the user applied, else the one waiting in a newer version, else the current one. The
// page, the exported document, the command line and the assistant all ask here, so applying a
// subtitle changes the one Plan they share.
struct PlanSubtitleChoice {
    // The applied subtitle, when it differs from the current one (letter case aside).
    std::optional<QString> applied;
    std::optional<PendingSubtitle> pending;

    // The applied subtitle, else the pending one; none means the current subtitle.
    std::optional<QString> chosen() const;

    // Reads the app and the stored applied subtitles: user-interface thread only.
    static PlanSubtitleChoice of(const TrackedApp& app, const QString& storefront,
                                 const UserDefaults& defaults);

    // The subtitle of the newest non-live version in the locale of the live listing, when it has
    // a version other than the live one and a subtitle other than `current`.
    static std::optional<PendingSubtitle> pendingSubtitle(const TrackedApp& app,
                                                          const QString& storefront,
                                                          const QString& current);
};

} // namespace vantora
