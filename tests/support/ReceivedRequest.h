#pragma once

#include <utility>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "platform/HttpHeaders.h"

namespace vantora::test {

// A request as FakeHttpServer received it.
struct ReceivedRequest {
    // The first value of the query item, decoded, or a null string when absent.
    QString queryValue(const QString& name) const;
    // The body parsed as a JSON object; empty when it is not one.
    QJsonObject jsonBody() const;

    QByteArray method;
    // Decoded, without the query.
    QString path;
    // The request target exactly as sent: path and query.
    QByteArray target;
    QList<std::pair<QString, QString>> query;
    HttpHeaders headers;
    QByteArray body;
};

} // namespace vantora::test
