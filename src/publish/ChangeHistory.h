#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "plan/ListingChange.h"

namespace vantora {

class PublishLogStore;
class TrackedApp;

// What changed last in an app's listing, from its captured live listings and the program's
// own logged writes. Runs on the main thread, where the models and the log live.
namespace ChangeHistory {

// The App Store version an app shows now and the moment that version was released, as its
// public facts give them.
struct Release {
    QString version;
    QDateTime releasedAt;
};

// The last change of title, subtitle or keyword field in the locale that serves the storefront,
// or none: for an app not linked to App Store Connect or without a live listing there. A change
// the live listing shows beats a logged write of the same or an earlier day; a write counts
// only when it differs from the live listing that stood before it.
std::optional<ListingChange> latestListingChange(const TrackedApp& app, const QString& storefront,
                                                 const std::optional<Release>& release,
                                                 const PublishLogStore& log);

} // namespace ChangeHistory

} // namespace vantora
