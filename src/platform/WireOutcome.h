#pragma once

#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/NetworkError.h"

namespace vantora {

// How one exchange on the wire ended. Only values cross from the network library: the HTTP
// client turns them into its answers and errors.
struct WireOutcome {
    enum class End {
        // The server answered with a status; 4xx and 5xx are answers too.
        Answered,
        // The request's WireStop was thrown.
        Stopped,
        // No connection was made within its bound.
        ConnectTimedOut,
        // The server stayed silent too long, or the exchange outlasted its deadline.
        TimedOut,
        // The body outgrew its limit.
        TooLarge,
        // The client was shutting down.
        Abandoned,
        // The network failed before a whole answer came; `failure` and `message` say how.
        Failed,
    };

    End end = End::Failed;
    NetworkError::Kind failure = NetworkError::Kind::Other;
    QString message;
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

} // namespace vantora
