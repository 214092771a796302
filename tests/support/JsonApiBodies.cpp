/*
 * Builds JSON:API documents in the shape App Store Connect uses: resource() makes one entry and
 * listBody() wraps an array of them with its links.
 */
#include "support/JsonApiBodies.h"

#include <QJsonDocument>

namespace vantora::test {

QJsonObject resource(const QString& type, const QString& id, const QJsonObject& attributes) {
    return {{QStringLiteral("type"), type},
            {QStringLiteral("id"), id},
            {QStringLiteral("attributes"), attributes}};
}

QByteArray listBody(const QJsonArray& data, const QString& next) {
    QJsonObject links{{QStringLiteral("self"), QStringLiteral("https://example.invalid/self")}};
    // Without a next link the document reads as the last page.
    if (!next.isEmpty()) {
        links.insert(QStringLiteral("next"), next);
    }
    return QJsonDocument(
               QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("links"), links}})
        .toJson(QJsonDocument::Compact);
}

} // namespace vantora::test
