#pragma once

#include <QByteArray>
#include <QUrl>

#include "platform/CancellationToken.h"
#include "platform/HttpHeaders.h"

class QJsonObject;

namespace vantora {

// One HTTP request as HttpClient sends it.
struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(QByteArray method, QUrl url);

    // Sets the body and marks it as JSON.
    void setJsonBody(QByteArray json);
    void setJsonBody(const QJsonObject& object);

    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // Seconds the server may stay silent before the request fails with TimeoutError;
    // zero or less takes the client's default.
    double timeoutSeconds = 0;
    CancellationToken token;
};

} // namespace vantora
