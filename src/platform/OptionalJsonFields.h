#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

namespace vantora {

// Writers of optional record fields: a present value goes in under its key, an absent one is
// left out, as the program's records and files want it.
void insertPresent(QJsonObject& object, const QString& key, const std::optional<qint64>& value);
void insertPresent(QJsonObject& object, const QString& key, const std::optional<double>& value);
void insertPresent(QJsonObject& object, const QString& key, const std::optional<QString>& value);
void insertPresent(QJsonObject& object, const QString& key, const std::optional<bool>& value);

} // namespace vantora
