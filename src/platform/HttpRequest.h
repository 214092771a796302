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
    // Seconds the whole exchange may take, however steadily bytes arrive; zero or less takes
    // the client's default.
    double deadlineSeconds = 0;
    // The largest body accepted, checked against Content-Length and while reading; zero or
    // less takes the client's default.
    qint64 maxBodyBytes = 0;
    CancellationToken token;
};

} // namespace vantora
