#pragma once

#include <cstddef>

#include <QJsonObject>
#include <QString>

namespace vantora {

// The subscription events of one product on one day.
struct SubscriptionActivityDay {
    QString date;
    QString product;
    qint64 trialStarts = 0;
    qint64 trialConversions = 0;
    qint64 paidStarts = 0;
    qint64 renewals = 0;
    qint64 voluntaryChurn = 0;
    qint64 involuntaryChurn = 0;
    qint64 billingIssues = 0;
    qint64 recoveries = 0;

    // Adds each of the other day's eight counts.
    void add(const SubscriptionActivityDay& other);

    // Keys are the field names, every one required on reading; throws DecodingError.
    QJsonObject toJson() const;
    static SubscriptionActivityDay fromJson(const QJsonObject& object);

    bool operator==(const SubscriptionActivityDay& other) const = default;
};

size_t qHash(const SubscriptionActivityDay& day, size_t seed = 0);

} // namespace vantora
