/*
 * Turns verdicts into JSON and back, one by one or as a table keyed by app id. The member names
 * "value" and "date" are the stored format and must match in both directions.
 */
#include "appstore/AimAnswer.h"

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"

namespace vantora {

QJsonObject AimAnswer::toJson() const {
    return QJsonObject{{QStringLiteral("value"), value}, {QStringLiteral("date"), date}};
}

AimAnswer AimAnswer::fromJson(const QJsonObject& object) {
    return AimAnswer{requireDouble(object, QStringLiteral("value")),
                     requireString(object, QStringLiteral("date"))};
}

QByteArray encodeAimTable(const QHash<QString, AimAnswer>& table) {
    QJsonObject object;
    // QHash has no fixed order, but QJsonObject sorts its keys, so equal tables give equal
    // objects.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        object.insert(it.key(), it.value().toJson());
    }
    return JsonWriter::write(object);
}

QHash<QString, AimAnswer> decodeAimTable(const QByteArray& json) {
    const QJsonObject object = parseJsonObject(json);
    QHash<QString, AimAnswer> table;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // An entry that fails to decode throws out of the loop, and the table built so far is
        // discarded.
        table.insert(it.key(), AimAnswer::fromJson(decodeObject(it.value(), it.key())));
    }
    return table;
}

} // namespace vantora
