#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "platform/Error.h"

namespace vantora {

// Raised when data does not hold the JSON a decoder expects; the message names the key at fault.
class DecodingError : public Error {
public:
    explicit DecodingError(QString message);
};

// Strict readers of JSON data: required keys must be there, a value of the wrong type fails,
// a null counts as absent and keys nobody asks for are ignored.

// Any single JSON value, top-level scalars included; surrounding white space is allowed.
QJsonValue parseJson(const QByteArray& text);
// The same, but the value must be an object or an array respectively.
QJsonObject parseJsonObject(const QByteArray& text);
QJsonArray parseJsonArray(const QByteArray& text);

// One value of a given type; `what` names it in the message (a key, or "the element of "list"").
QString decodeString(const QJsonValue& value, const QString& what);
double decodeDouble(const QJsonValue& value, const QString& what);
// A whole number in the 64-bit range; 2.0 and 2 are both accepted, 2.5 is not.
qint64 decodeInt(const QJsonValue& value, const QString& what);
bool decodeBool(const QJsonValue& value, const QString& what);
QJsonArray decodeArray(const QJsonValue& value, const QString& what);
QJsonObject decodeObject(const QJsonValue& value, const QString& what);
// An array whose every element is a string.
QStringList decodeStringList(const QJsonValue& value, const QString& what);

// The value under a key that must be present and not null.
QJsonValue requireValue(const QJsonObject& object, const QString& key);
// True when the key is present with a value other than null.
bool hasValue(const QJsonObject& object, const QString& key);

QString requireString(const QJsonObject& object, const QString& key);
double requireDouble(const QJsonObject& object, const QString& key);
qint64 requireInt(const QJsonObject& object, const QString& key);
bool requireBool(const QJsonObject& object, const QString& key);
QJsonArray requireArray(const QJsonObject& object, const QString& key);
QJsonObject requireObject(const QJsonObject& object, const QString& key);
QStringList requireStringList(const QJsonObject& object, const QString& key);

// Absent or null gives no value; present with the wrong type still fails.
std::optional<QString> optionalString(const QJsonObject& object, const QString& key);
std::optional<double> optionalDouble(const QJsonObject& object, const QString& key);
std::optional<qint64> optionalInt(const QJsonObject& object, const QString& key);
std::optional<bool> optionalBool(const QJsonObject& object, const QString& key);
std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key);
std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key);
std::optional<QStringList> optionalStringList(const QJsonObject& object, const QString& key);

} // namespace vantora
