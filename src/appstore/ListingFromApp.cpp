/*
 * Builds a Listing from a store record, filling gaps from the record's second-choice fields.
 */
#include "appstore/ListingFromApp.h"

namespace vantora {

Listing listingFromApp(const ITunesApp& app, const QString& country, const QString& subtitle,
                       const QString& oneLiner) {
    Listing listing;
    listing.appId = QString::number(app.trackId);
    listing.country = country;
    listing.name = app.trackName;
    listing.subtitle = subtitle;
    // A genre list that is present but empty is kept, without falling back to the primary genre;
    // the fallback is for an absent list.
    if (app.genres) {
        listing.genres = *app.genres;
    } else if (app.primaryGenreName) {
        listing.genres = QStringList{*app.primaryGenreName};
    }
    listing.description = app.description.value_or(QString());
    listing.oneLiner = oneLiner;
    listing.seller = app.sellerName ? *app.sellerName : app.artistName.value_or(QString());
    // With neither image the empty optional is passed on.
    listing.artworkURL = app.artworkUrl512 ? app.artworkUrl512 : app.artworkUrl100;
    return listing;
}

} // namespace vantora
