/*
 * Sums, stores, restores and hashes the subscription event counts of one product's day. Writing
 * and reading share one set of JSON keys, so a key renamed on one side only makes stored objects
 * unreadable.
 */
#include "reports/SubscriptionActivityDay.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"
#include "platform/SaturatingAdd.h"

namespace vantora {

// The receiver keeps its own date and product, and nothing compares them with the other's, so the
// caller must pair records that belong together.
void SubscriptionActivityDay::add(const SubscriptionActivityDay& other) {
    addSaturating(trialStarts, other.trialStarts);
    addSaturating(trialConversions, other.trialConversions);
    addSaturating(paidStarts, other.paidStarts);
    addSaturating(renewals, other.renewals);
    addSaturating(voluntaryChurn, other.voluntaryChurn);
    addSaturating(involuntaryChurn, other.involuntaryChurn);
    addSaturating(billingIssues, other.billingIssues);
    addSaturating(recoveries, other.recoveries);
}

QJsonObject SubscriptionActivityDay::toJson() const {
    return QJsonObject{
        {QStringLiteral("date"), date},
        {QStringLiteral("product"), product},
        {QStringLiteral("trialStarts"), trialStarts},
        {QStringLiteral("trialConversions"), trialConversions},
        {QStringLiteral("paidStarts"), paidStarts},
        {QStringLiteral("renewals"), renewals},
        {QStringLiteral("voluntaryChurn"), voluntaryChurn},
        {QStringLiteral("involuntaryChurn"), involuntaryChurn},
        {QStringLiteral("billingIssues"), billingIssues},
        {QStringLiteral("recoveries"), recoveries},
    };
}

SubscriptionActivityDay SubscriptionActivityDay::fromJson(const QJsonObject& object) {
    const auto count = [&object](const char* key) {
        return requireInt(object, QLatin1String(key));
    };
    // Values fill the members by position, so this order must match the declaration; two swapped
    // counts would still compile. The list is evaluated top to bottom, so the first key that fails
    // decides the error.
    return SubscriptionActivityDay{
        requireString(object, QStringLiteral("date")),
        requireString(object, QStringLiteral("product")),
        count("trialStarts"),
        count("trialConversions"),
        count("paidStarts"),
        count("renewals"),
        count("voluntaryChurn"),
        count("involuntaryChurn"),
        count("billingIssues"),
        count("recoveries"),
    };
}

// Covers the same ten fields as the defaulted equality, so equal days hash alike for a given seed.
size_t qHash(const SubscriptionActivityDay& day, size_t seed) {
    return qHashMulti(seed, day.date, day.product, day.trialStarts, day.trialConversions,
                      day.paidStarts, day.renewals, day.voluntaryChurn, day.involuntaryChurn,
                      day.billingIssues, day.recoveries);
}

} // namespace vantora
