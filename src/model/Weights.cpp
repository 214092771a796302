/*
 * Converts the weights to and from JSON and hashes them. The hash chains the fields through
 * ValueHashing::combine, each result seeding the next, so it agrees with the defaulted equality
 * even where 0.0 meets -0.0.
 */
#include "model/Weights.h"

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject Weights::toJson() const {
    return QJsonObject{
        {QStringLiteral("intent"), intent},
        {QStringLiteral("serpFit"), serpFit},
        {QStringLiteral("realism"), realism},
    };
}

Weights Weights::fromJson(const QJsonObject& object) {
    return Weights{
        requireDouble(object, QStringLiteral("intent")),
        requireDouble(object, QStringLiteral("serpFit")),
        requireDouble(object, QStringLiteral("realism")),
    };
}

size_t qHash(const Weights& weights, size_t seed) {
    seed = ValueHashing::combine(seed, weights.intent);
    seed = ValueHashing::combine(seed, weights.serpFit);
    return ValueHashing::combine(seed, weights.realism);
}

} // namespace vantora
