/*
 * Moves one app's daily figures into and out of JSON and hashes them. Writing adds to an object
 * the caller has begun, so the figures sit beside the caller's own keys. Reading picks the same
 * seven keys out of such an object and ignores the rest.
 */
#include "tracking/AppStanding.h"

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/OptionalJsonFields.h"

namespace vantora {

// Zero is a figure and is written; an unset one is left out, so a count of 0 stays distinct from
// an unknown count.
void AppStanding::writeTo(QJsonObject& object) const {
    insertPresent(object, QStringLiteral("rating"), rating);
    insertPresent(object, QStringLiteral("ratingCount"), ratingCount);
    insertPresent(object, QStringLiteral("genreId"), genreId);
    insertPresent(object, QStringLiteral("genre"), genre);
    insertPresent(object, QStringLiteral("grossingRank"), grossingRank);
    insertPresent(object, QStringLiteral("freeRank"), freeRank);
    insertPresent(object, QStringLiteral("overallGrossingRank"), overallGrossingRank);
}

AppStanding AppStanding::fromJson(const QJsonObject& object) {
    AppStanding standing;
    standing.rating = optionalDouble(object, QStringLiteral("rating"));
    standing.ratingCount = optionalInt(object, QStringLiteral("ratingCount"));
    standing.genreId = optionalInt(object, QStringLiteral("genreId"));
    standing.genre = optionalString(object, QStringLiteral("genre"));
    standing.grossingRank = optionalInt(object, QStringLiteral("grossingRank"));
    standing.freeRank = optionalInt(object, QStringLiteral("freeRank"));
    standing.overallGrossingRank = optionalInt(object, QStringLiteral("overallGrossingRank"));
    return standing;
}

// Covers the seven figures that the defaulted comparison covers. A new figure joins the comparison
// by itself but needs a line here, in writeTo and in fromJson.
size_t qHash(const AppStanding& standing, size_t seed) {
    seed = ValueHashing::combine(seed, standing.ratingCount);
    seed = ValueHashing::combine(seed, standing.rating);
    seed = ValueHashing::combine(seed, standing.genreId);
    seed = ValueHashing::combine(seed, standing.genre);
    seed = ValueHashing::combine(seed, standing.grossingRank);
    seed = ValueHashing::combine(seed, standing.freeRank);
    return ValueHashing::combine(seed, standing.overallGrossingRank);
}

} // namespace vantora
