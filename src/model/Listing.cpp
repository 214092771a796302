/*
 * Converts a store listing to JSON and back and hashes it. Both directions use the same key names,
 * so a key renamed in one must be renamed in the other or saved listings stop reading.
 */
#include "model/Listing.h"

#include <QHashFunctions>
#include <QJsonArray>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject Listing::toJson() const {
    QJsonObject object{
        {QStringLiteral("appId"), appId},
        {QStringLiteral("country"), country},
        {QStringLiteral("name"), name},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("genres"), QJsonArray::fromStringList(genres)},
        {QStringLiteral("description"), description},
        {QStringLiteral("oneLiner"), oneLiner},
        {QStringLiteral("seller"), seller},
    };
    // An absent address and an empty one stay different: the first writes no key, the second
    // writes an empty string.
    if (artworkURL) {
        object.insert(QStringLiteral("artworkURL"), *artworkURL);
    }
    return object;
}

Listing Listing::fromJson(const QJsonObject& object) {
    // Filled by position in declaration order; most fields are strings, so a swapped pair would
    // compile unnoticed.
    return Listing{
        requireString(object, QStringLiteral("appId")),
        requireString(object, QStringLiteral("country")),
        requireString(object, QStringLiteral("name")),
        requireString(object, QStringLiteral("subtitle")),
        requireStringList(object, QStringLiteral("genres")),
        requireString(object, QStringLiteral("description")),
        requireString(object, QStringLiteral("oneLiner")),
        requireString(object, QStringLiteral("seller")),
        optionalString(object, QStringLiteral("artworkURL")),
    };
}

// Covers the nine fields that equality compares, with the optional address mixed in last.
size_t qHash(const Listing& listing, size_t seed) {
    seed = qHashMulti(seed, listing.appId, listing.country, listing.name, listing.subtitle,
                      listing.genres, listing.description, listing.oneLiner, listing.seller);
    return ValueHashing::combine(seed, listing.artworkURL);
}

} // namespace vantora
