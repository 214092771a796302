#pragma once

#include <initializer_list>
#include <optional>
#include <utility>

#include <QMap>
#include <QString>
#include <QStringList>

#include "model/JSONValue.h"

namespace vantora {

// Builders of the JSON objects that tool answers and argument schemas are made of.

// An object of the given members; a key given twice keeps its later value.
JSONValue jsonObject(std::initializer_list<std::pair<QString, JSONValue>> members);

// Assistants may send only the listed properties.
JSONValue objectSchema(const QMap<QString, JSONValue>& properties, const QStringList& required);
JSONValue stringSchema(const QString& description,
                       const std::optional<QStringList>& allowed = std::nullopt);
JSONValue integerSchema(const QString& description, std::optional<qint64> minimum = std::nullopt,
                        std::optional<qint64> maximum = std::nullopt);
JSONValue booleanSchema(const QString& description);
// A list of strings.
JSONValue arraySchema(const QString& description);

} // namespace vantora
