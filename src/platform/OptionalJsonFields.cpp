/*
 * Adds a field to a JSON object only when its optional holds a value; otherwise the object is
 * untouched, and a key already there stays.
 */
#include "platform/OptionalJsonFields.h"

namespace vantora {

void insertPresent(QJsonObject& object, const QString& key, const std::optional<qint64>& value) {
    if (value) {
        object.insert(key, *value);
    }
}

void insertPresent(QJsonObject& object, const QString& key, const std::optional<double>& value) {
    if (value) {
        object.insert(key, *value);
    }
}

void insertPresent(QJsonObject& object, const QString& key, const std::optional<QString>& value) {
    if (value) {
        object.insert(key, *value);
    }
}

void insertPresent(QJsonObject& object, const QString& key, const std::optional<bool>& value) {
    // Tests presence, not the value, so false is written too.
    if (value) {
        object.insert(key, *value);
    }
}

} // namespace vantora
