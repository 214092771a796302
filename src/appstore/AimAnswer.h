#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace vantora {

// The classifier's verdict on one top app of a search: the probability that it is built for
// what the search wants, and the day it was given.
struct AimAnswer {
    double value = 0.0;
    // "yyyy-MM-dd"
    QString date;

    QJsonObject toJson() const;
    // Both members are required; throws DecodingError.
    static AimAnswer fromJson(const QJsonObject& object);

    bool operator==(const AimAnswer& other) const = default;
};

// The verdicts of one search by app id, as one JSON object, and back (all or nothing).
QByteArray encodeAimTable(const QHash<QString, AimAnswer>& table);
QHash<QString, AimAnswer> decodeAimTable(const QByteArray& json);

} // namespace vantora
