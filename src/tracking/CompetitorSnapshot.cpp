#include "tracking/CompetitorSnapshot.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"
#include "tracking/StandingJson.h"

namespace vantora {

QJsonObject CompetitorSnapshot::toJson() const {
    QJsonObject object{
        {QStringLiteral("date"), date},
        {QStringLiteral("storefront"), storefront},
        {QStringLiteral("appId"), appId},
    };
    StandingJson::write(object, *this);
    return object;
}

CompetitorSnapshot CompetitorSnapshot::fromJson(const QJsonObject& object) {
    CompetitorSnapshot snapshot{
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("storefront")),
        requireString(object, QStringLiteral("appId")),
    };
    StandingJson::read(object, snapshot);
    return snapshot;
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
