#pragma once

#include <QByteArray>

#include "platform/HttpHeaders.h"

namespace vantora::test {

// One answer of FakeHttpServer: status, header fields, body, and how long to wait first.
struct FakeAnswer {
    static FakeAnswer json(int status, QByteArray body);
    static FakeAnswer text(int status, QByteArray body);
    static FakeAnswer redirect(int status, QByteArray location);

    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    int delayMs = 0;
};

} // namespace vantora::test
