#pragma once

#include <QString>

#include "appstore/AppStoreRecords.h"
#include "model/Listing.h"

namespace vantora {

// The analysis form of an app's store record, with the subtitle and one-liner known from
// elsewhere. Genres fall back to the primary genre, the seller to the artist, and the artwork
// prefers the large image.
Listing listingFromApp(const ITunesApp& app, const QString& country, const QString& subtitle,
                       const QString& oneLiner);

} // namespace vantora
