#include "reports/SubscriptionActivityDay.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"

namespace vantora {

void SubscriptionActivityDay::add(const SubscriptionActivityDay& other) {
    trialStarts += other.trialStarts;
    trialConversions += other.trialConversions;
    paidStarts += other.paidStarts;
    renewals += other.renewals;
    voluntaryChurn += other.voluntaryChurn;
    involuntaryChurn += other.involuntaryChurn;
    billingIssues += other.billingIssues;
    recoveries += other.recoveries;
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

size_t qHash(const SubscriptionActivityDay& day, size_t seed) {
    return qHashMulti(seed, day.date, day.product, day.trialStarts, day.trialConversions,
                      day.paidStarts, day.renewals, day.voluntaryChurn, day.involuntaryChurn,
                      day.billingIssues, day.recoveries);
}

} // namespace vantora
