/*
 * Reduces a store record to the facts a row shows, and hashes those facts in step with their
 * equality. Missing texts become empty or stay unset depending on the field, so a reader must
 * check the optional ones.
 */
#include "appstore/AppInfo.h"

#include <QHashFunctions>

#include "appstore/StoreFeed.h"

namespace vantora {

AppInfo AppInfo::fromApp(const ITunesApp& app) {
    AppInfo info;
    info.id = QString::number(app.trackId);
    info.name = app.trackName;
    info.seller = app.sellerName.value_or(app.artistName.value_or(QString()));
    info.artworkURL = app.artworkUrl100 ? app.artworkUrl100 : app.artworkUrl512;
    info.rating = app.averageUserRating;
    // A missing count becomes 0, while a missing rating stays unset and so differs from a rating
    // of zero.
    info.ratingCount = app.userRatingCount.value_or(0);
    info.price = app.formattedPrice;
    if (app.primaryGenreName) {
        info.genre = *app.primaryGenreName;
    } else if (app.genres && !app.genres->isEmpty()) {
        info.genre = app.genres->first();
    }
    info.version = app.version;
    if (app.currentVersionReleaseDate) {
        // Text that is not a valid date-time leaves updatedAt unset rather than failing the whole
        // record.
        info.updatedAt = parseInternetDateTime(*app.currentVersionReleaseDate);
    }
    info.storeURL = app.trackViewUrl;
    return info;
}

size_t qHash(const AppInfo& info, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, info.id);
    seed = combine(seed, info.name);
    seed = combine(seed, info.seller);
    seed = combine(seed, info.artworkURL.value_or(QString()));
    seed = combine(seed, info.rating.value_or(-1.0));
    seed = combine(seed, info.ratingCount);
    seed = combine(seed, info.price.value_or(QString()));
    seed = combine(seed, info.genre);
    seed = combine(seed, info.version.value_or(QString()));
    seed = combine(seed, info.updatedAt ? info.updatedAt->toMSecsSinceEpoch() : qint64(-1));
    seed = combine(seed, info.storeURL.value_or(QString()));
    return seed;
}

std::optional<QDateTime> parseInternetDateTime(const QString& text) {
    // One reader for the store's date-times, so an hour of 24 or a leap second means the same
    // (nothing) wherever it arrives.
    return parseFeedDate(text);
}

} // namespace vantora
