#include "support/ConnectTestSupport.h"

#include <QJsonDocument>

#include "support/TestKeys.h"

namespace vantora::test {

ASCClientTest::ASCClientTest()
    : clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC))
    , credentials{ASCKeyKind::team, QStringLiteral("issuer-1"), QStringLiteral("KEY1"),
                  makeEcKeyPem().trimmed()} {
    Clock::setCurrent(&clock);
    client = std::make_shared<ASCClient>(credentials, server.baseUrl());
}

ASCClientTest::~ASCClientTest() {
    client.reset();
    Clock::setCurrent(nullptr);
}

QByteArray ASCClientTest::authorizationOf(qsizetype index) const {
    return server.requests().value(index).headers.value("Authorization");
}

QJsonObject resource(const QString& type, const QString& id, const QJsonObject& attributes) {
    return {{QStringLiteral("type"), type},
            {QStringLiteral("id"), id},
            {QStringLiteral("attributes"), attributes}};
}

QByteArray listBody(const QJsonArray& data, const QString& next) {
    QJsonObject links{{QStringLiteral("self"), QStringLiteral("https://example.invalid/self")}};
    if (!next.isEmpty()) {
        links.insert(QStringLiteral("next"), next);
    }
    return QJsonDocument(
               QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("links"), links}})
        .toJson(QJsonDocument::Compact);
}

} // namespace vantora::test
