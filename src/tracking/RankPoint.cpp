/*
 * Turns a rank point into JSON and back, and hashes it. The hash takes in the same four fields
 * that equality compares, so equal points hash alike.
 */
#include "tracking/RankPoint.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject RankPoint::toJson() const {
    QJsonObject object{
        {QStringLiteral("date"), date},
        {QStringLiteral("storefront"), storefront},
        {QStringLiteral("search"), search},
    };
    // Leaving the key out is how a search that did not list the app is stored; fromJson reads it
    // back as absent.
    if (rank) {
        object.insert(QStringLiteral("rank"), *rank);
    }
    return object;
}

RankPoint RankPoint::fromJson(const QJsonObject& object) {
    return RankPoint{
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("storefront")),
        requireString(object, QStringLiteral("search")),
        optionalInt(object, QStringLiteral("rank")),
    };
}

size_t qHash(const RankPoint& point, size_t seed) {
    seed = qHashMulti(seed, point.date, point.storefront, point.search);
    return ValueHashing::combine(seed, point.rank);
}

} // namespace vantora
