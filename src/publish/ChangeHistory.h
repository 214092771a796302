#pragma once

#include <optional>

#include <QString>

#include "plan/ListingChange.h"

namespace vantora {

class AppInfoStore;
class PublishLogStore;
class TrackedApp;

// What changed last in an app's listing, from its captured live listings and the program's
// own logged writes. Runs on the main thread, where the models and the log live.
namespace ChangeHistory {

// The last change of title, subtitle or keyword field in the locale that serves the storefront,
// or none: for an app not linked to App Store Connect or without a live listing there. A change
// the live listing shows beats a logged write of the same or an earlier day; a write counts
// only when it differs from the live listing that stood before it. The app's public facts, as
// the info store holds them, date a change that went live with the current version; an app
// without them there has no release day.
std::optional<ListingChange> latestListingChange(const TrackedApp& app, const QString& storefront,
                                                 const AppInfoStore& infos,
                                                 const PublishLogStore& log);

} // namespace ChangeHistory

} // namespace vantora
