#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QUrl>

namespace vantora {

// The base URL with a path appended and query items whose values are percent-encoded whole
// ("+" included), so texts reach the service exactly as written.
QUrl urlWithQuery(const QUrl& base, const QString& path,
                  const QList<std::pair<QString, QString>>& query);

} // namespace vantora
