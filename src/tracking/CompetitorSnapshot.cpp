/*
 * Stores a competitor's figures flat in one JSON object with the day, storefront and app they
 * belong to, leaving the figures themselves to the base type.
 */
#include "tracking/CompetitorSnapshot.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject CompetitorSnapshot::toJson() const {
    QJsonObject object{
        {QStringLiteral("date"), date},
        {QStringLiteral("storefront"), storefront},
        {QStringLiteral("appId"), appId},
    };
    writeTo(object);
    return object;
}

CompetitorSnapshot CompetitorSnapshot::fromJson(const QJsonObject& object) {
    // Values go in declaration order, base first; the three strings share a type, so swapping two
    // would still compile.
    return CompetitorSnapshot{
        AppStanding::fromJson(object),
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("storefront")),
        requireString(object, QStringLiteral("appId")),
    };
}

size_t qHash(const CompetitorSnapshot& snapshot, size_t seed) {
    seed = qHashMulti(seed, snapshot.date, snapshot.storefront, snapshot.appId);
    // The cast picks the base type's overload; without it this function would call itself without
    // end.
    return qHash(static_cast<const AppStanding&>(snapshot), seed);
}

} // namespace vantora
