/*
 * Converts a day's sales to and from JSON and hashes it. Both directions must use the same keys,
 * since reading requires each one that writing produces.
 */
#include "reports/SalesDay.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject SalesDay::toJson() const {
    return QJsonObject{
        {QStringLiteral("date"), date},           {QStringLiteral("product"), product},
        {QStringLiteral("territory"), territory}, {QStringLiteral("purchases"), purchases},
        {QStringLiteral("proceeds"), proceeds},   {QStringLiteral("sales"), sales},
    };
}

SalesDay SalesDay::fromJson(const QJsonObject& object) {
    // Values are matched to fields by position, so this list must follow the order in which the
    // struct declares them.
    return SalesDay{
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("product")),
        requireString(object, QStringLiteral("territory")),
        requireInt(object, QStringLiteral("purchases")),
        requireDouble(object, QStringLiteral("proceeds")),
        requireDouble(object, QStringLiteral("sales")),
    };
}

size_t qHash(const SalesDay& day, size_t seed) {
    // Covers every field that equality compares; the two doubles are mixed in separately through
    // ValueHashing.
    seed = qHashMulti(seed, day.date, day.product, day.territory, day.purchases);
    return ValueHashing::combine(ValueHashing::combine(seed, day.proceeds), day.sales);
}

} // namespace vantora
