/*
 * Decodes a store lookup answer into ITunesAppDetail values, and hashes such values for use as
 * keys. decodePayload parses the bytes, takes the "results" array and hands each element to
 * fromJson, which copies the fields under the store's own key names. The file size stays text in
 * the record, and fileSize parses it on each call. qHash mixes the same fields that the defaulted
 * equality compares, so the two have to be kept in step when a field is added.
 */
#include "appstore/ITunesAppDetail.h"

#include <QHashFunctions>
#include <QJsonArray>

#include "appstore/AppStoreRecords.h"
#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

// Empty in two cases that a caller cannot tell apart here: the store gave no size, or its text did
// not parse. A caller that needs to know which must look at fileSizeBytes itself.
std::optional<qint64> ITunesAppDetail::fileSize() const {
    if (!fileSizeBytes) {
        return std::nullopt;
    }
    return parseDecimalInteger(*fileSizeBytes);
}

// Only the id and the name are demanded. The other fields go through the optional readers, so a
// result without, say, a rating or a seller still decodes and leaves that field empty.
ITunesAppDetail ITunesAppDetail::fromJson(const QJsonObject& o) {
    ITunesAppDetail d;
    d.trackId = requireInt(o, QStringLiteral("trackId"));
    d.trackName = requireString(o, QStringLiteral("trackName"));
    d.sellerName = optionalString(o, QStringLiteral("sellerName"));
    d.sellerUrl = optionalString(o, QStringLiteral("sellerUrl"));
    d.primaryGenreName = optionalString(o, QStringLiteral("primaryGenreName"));
    d.primaryGenreId = optionalInt(o, QStringLiteral("primaryGenreId"));
    d.description = optionalString(o, QStringLiteral("description"));
    d.releaseNotes = optionalString(o, QStringLiteral("releaseNotes"));
    d.version = optionalString(o, QStringLiteral("version"));
    d.releaseDate = optionalString(o, QStringLiteral("releaseDate"));
    d.currentVersionReleaseDate = optionalString(o, QStringLiteral("currentVersionReleaseDate"));
    d.averageUserRating = optionalDouble(o, QStringLiteral("averageUserRating"));
    d.userRatingCount = optionalInt(o, QStringLiteral("userRatingCount"));
    d.averageUserRatingForCurrentVersion =
        optionalDouble(o, QStringLiteral("averageUserRatingForCurrentVersion"));
    d.userRatingCountForCurrentVersion =
        optionalInt(o, QStringLiteral("userRatingCountForCurrentVersion"));
    d.formattedPrice = optionalString(o, QStringLiteral("formattedPrice"));
    // Kept as the text the answer carries, so "1048576" stays a string here and becomes the number
    // 1048576 in fileSize.
    d.fileSizeBytes = optionalString(o, QStringLiteral("fileSizeBytes"));
    d.languageCodesISO2A = optionalStringList(o, QStringLiteral("languageCodesISO2A"));
    d.minimumOsVersion = optionalString(o, QStringLiteral("minimumOsVersion"));
    d.contentAdvisoryRating = optionalString(o, QStringLiteral("contentAdvisoryRating"));
    d.screenshotUrls = optionalStringList(o, QStringLiteral("screenshotUrls"));
    d.ipadScreenshotUrls = optionalStringList(o, QStringLiteral("ipadScreenshotUrls"));
    d.artworkUrl512 = optionalString(o, QStringLiteral("artworkUrl512"));
    d.artworkUrl100 = optionalString(o, QStringLiteral("artworkUrl100"));
    d.trackViewUrl = optionalString(o, QStringLiteral("trackViewUrl"));
    return d;
}

// The list keeps the order of the answer, and an empty "results" array gives an empty list.
// Nothing is caught here, so one element that fails to decode fails the whole call and no partial
// list is returned.
QList<ITunesAppDetail> ITunesAppDetail::decodePayload(const QByteArray& json) {
    const QJsonArray results = requireArray(parseJsonObject(json), QStringLiteral("results"));
    QList<ITunesAppDetail> details;
    for (const QJsonValue& result : results) {
        details.append(
            fromJson(decodeObject(result, QStringLiteral("the element of \"results\""))));
    }
    return details;
}

// The mixing order is fixed, so equal details give equal hashes for the same seed. A field left
// out would not break that, but details differing only in it would then collide.
size_t qHash(const ITunesAppDetail& detail, size_t seed) {
    using ValueHashing::combine;
    seed = qHashMulti(seed, detail.trackId, detail.trackName);
    // The list holds pointers because a braced list of the optionals themselves would copy each
    // one. A run can group only fields of one type, which is why the numeric fields between the
    // runs are mixed on their own.
    for (const auto* text : {&detail.sellerName, &detail.sellerUrl, &detail.primaryGenreName}) {
        seed = combine(seed, *text);
    }
    seed = combine(seed, detail.primaryGenreId);
    for (const auto* text : {&detail.description, &detail.releaseNotes, &detail.version,
                             &detail.releaseDate, &detail.currentVersionReleaseDate}) {
        seed = combine(seed, *text);
    }
    seed = combine(seed, detail.averageUserRating);
    seed = combine(seed, detail.userRatingCount);
    seed = combine(seed, detail.averageUserRatingForCurrentVersion);
    seed = combine(seed, detail.userRatingCountForCurrentVersion);
    seed = combine(seed, detail.formattedPrice);
    seed = combine(seed, detail.fileSizeBytes);
    seed = combine(seed, detail.languageCodesISO2A);
    seed = combine(seed, detail.minimumOsVersion);
    seed = combine(seed, detail.contentAdvisoryRating);
    seed = combine(seed, detail.screenshotUrls);
    seed = combine(seed, detail.ipadScreenshotUrls);
    for (const auto* text : {&detail.artworkUrl512, &detail.artworkUrl100, &detail.trackViewUrl}) {
        seed = combine(seed, *text);
    }
    return seed;
}

} // namespace vantora
