#pragma once

#include <QByteArray>
#include <QUrl>

#include "platform/HttpHeaders.h"

namespace vantora {

// The server's answer to a request, whatever its status: 4xx and 5xx are answers too.
struct HttpResponse {
    bool isSuccess() const { return status >= 200 && status < 300; }

    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    // Where the answer came from, after the redirects that were followed.
    QUrl url;
};

} // namespace vantora
