#pragma once

#include <cstddef>

#include <QJsonObject>
#include <QString>

namespace vantora {

// The purchases of one product in one storefront on one day.
struct SalesDay {
    QString date;
    QString product;
    // Lower case.
    QString territory;
    qint64 purchases = 0;
    // What the developer receives, in US dollars.
    double proceeds = 0;
    // What customers paid, in US dollars.
    double sales = 0;

    // Keys are the field names, every one required on reading; throws DecodingError.
    QJsonObject toJson() const;
    static SalesDay fromJson(const QJsonObject& object);

    bool operator==(const SalesDay& other) const = default;
};

size_t qHash(const SalesDay& day, size_t seed = 0);

} // namespace vantora
