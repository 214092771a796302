/*
 * Converts a product's daily subscription states to and from JSON and hashes them, with the same
 * keys on both sides.
 */
#include "reports/SubscriptionStateDay.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"

namespace vantora {

QJsonObject SubscriptionStateDay::toJson() const {
    return QJsonObject{
        {QStringLiteral("date"), date},
        {QStringLiteral("product"), product},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("paid"), paid},
        {QStringLiteral("cancelling"), cancelling},
        {QStringLiteral("trials"), trials},
        {QStringLiteral("billingIssue"), billingIssue},
    };
}

SubscriptionStateDay SubscriptionStateDay::fromJson(const QJsonObject& object) {
    // Filled by position in declaration order: three texts, then four counts. Swapping two of the
    // same type compiles but silently mixes up the states.
    return SubscriptionStateDay{
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("product")),
        requireString(object, QStringLiteral("duration")),
        requireInt(object, QStringLiteral("paid")),
        requireInt(object, QStringLiteral("cancelling")),
        requireInt(object, QStringLiteral("trials")),
        requireInt(object, QStringLiteral("billingIssue")),
    };
}

// Uses every field that equality compares, duration included, so days differing only in duration
// are still distinct keys.
size_t qHash(const SubscriptionStateDay& day, size_t seed) {
    return qHashMulti(seed, day.date, day.product, day.duration, day.paid, day.cancelling,
                      day.trials, day.billingIssue);
}

} // namespace vantora
