#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vantora {

// The JSON:API documents the program sends to App Store Connect, written compact with sorted
// keys and escaped slashes, so one request always gives the same bytes.
namespace ASCRequestBody {

QByteArray encode(const QJsonObject& document);
// {"data": {"type", "attributes", "relationships": {"app": {"data": {"type": "apps", "id"}}}}}
QByteArray creationForApp(const QString& type, const QJsonObject& attributes, const QString& appId);
// {"data": {"type", "id", "attributes"}}
QByteArray update(const QString& type, const QString& id, const QJsonObject& attributes);

} // namespace ASCRequestBody

} // namespace vantora
