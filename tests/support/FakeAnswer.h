#pragma once

#include <QByteArray>

#include "platform/HttpHeaders.h"

namespace vantora::test {

// One answer of FakeHttpServer: status, header fields, body, how long to wait first, and, for a
// server that is never silent yet never done, the pause before each further byte of the body.
struct FakeAnswer {
    static FakeAnswer json(int status, QByteArray body);
    static FakeAnswer text(int status, QByteArray body);
    static FakeAnswer redirect(int status, QByteArray location);

    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    int delayMs = 0;
    int trickleMs = 0;
};

} // namespace vantora::test
