/*
 * Joins a base URL, a path and encoded query items; with no items, a query already in the base
 * stays.
 */
#include "platform/UrlWithQuery.h"

namespace vantora {

QUrl urlWithQuery(const QUrl& base, const QString& path,
                  const QList<std::pair<QString, QString>>& query) {
    QUrl url = base;
    QString basePath = base.path();
    // Base "/v1/" and path "/items" give "/v1/items"; the path brings its own leading slash.
    while (basePath.endsWith(u'/')) {
        basePath.chop(1);
    }
    url.setPath(basePath + path);
    QByteArray encoded;
    for (const auto& [key, value] : query) {
        if (!encoded.isEmpty()) {
            encoded += '&';
        }
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value, ",");
    }
    if (!encoded.isEmpty()) {
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    }
    return url;
}

} // namespace vantora
