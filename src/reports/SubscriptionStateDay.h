#pragma once

#include <cstddef>

#include <QJsonObject>
#include <QString>

namespace vantora {

// The subscriptions of one product on one day, by state.
struct SubscriptionStateDay {
    QString date;
    QString product;
    // The billing period as the report writes it ("1 Month"); from the day's first row.
    QString duration;
    // Subscriptions in any state not counted below.
    qint64 paid = 0;
    // States whose name holds "churn": subscribers who turned renewal off.
    qint64 cancelling = 0;
    qint64 trials = 0;
    // States whose name holds "billing" or "grace".
    qint64 billingIssue = 0;

    // Keys are the field names, every one required on reading; throws DecodingError.
    QJsonObject toJson() const;
    static SubscriptionStateDay fromJson(const QJsonObject& object);

    bool operator==(const SubscriptionStateDay& other) const = default;
};

size_t qHash(const SubscriptionStateDay& day, size_t seed = 0);

} // namespace vantora
