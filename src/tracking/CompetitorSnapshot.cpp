#include "tracking/CompetitorSnapshot.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "platform/OptionalJsonFields.h"

namespace vantora {

QJsonObject CompetitorSnapshot::toJson() const {
    QJsonObject object{
        {QStringLiteral("date"), date},
        {QStringLiteral("storefront"), storefront},
        {QStringLiteral("appId"), appId},
    };
    insertPresent(object, QStringLiteral("ratingCount"), ratingCount);
    insertPresent(object, QStringLiteral("rating"), rating);
    insertPresent(object, QStringLiteral("genreId"), genreId);
    insertPresent(object, QStringLiteral("genre"), genre);
    insertPresent(object, QStringLiteral("grossingRank"), grossingRank);
    insertPresent(object, QStringLiteral("freeRank"), freeRank);
    insertPresent(object, QStringLiteral("overallGrossingRank"), overallGrossingRank);
    return object;
}

CompetitorSnapshot CompetitorSnapshot::fromJson(const QJsonObject& object) {
    return CompetitorSnapshot{
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("storefront")),
        requireString(object, QStringLiteral("appId")),
        optionalInt(object, QStringLiteral("ratingCount")),
        optionalDouble(object, QStringLiteral("rating")),
        optionalInt(object, QStringLiteral("genreId")),
        optionalString(object, QStringLiteral("genre")),
        optionalInt(object, QStringLiteral("grossingRank")),
        optionalInt(object, QStringLiteral("freeRank")),
        optionalInt(object, QStringLiteral("overallGrossingRank")),
    };
}

size_t qHash(const CompetitorSnapshot& snapshot, size_t seed) {
    seed = qHashMulti(seed, snapshot.date, snapshot.storefront, snapshot.appId);
    seed = ValueHashing::combine(seed, snapshot.ratingCount);
    seed = ValueHashing::combine(seed, snapshot.rating);
    seed = ValueHashing::combine(seed, snapshot.genreId);
    seed = ValueHashing::combine(seed, snapshot.genre);
    seed = ValueHashing::combine(seed, snapshot.grossingRank);
    seed = ValueHashing::combine(seed, snapshot.freeRank);
    return ValueHashing::combine(seed, snapshot.overallGrossingRank);
}

} // namespace vantora
