#pragma once

#include "platform/Error.h"

namespace vantora {

// A request that got no usable HTTP answer: no connection, unknown host, a failed secure
// connection, a connection lost mid-answer. An HTTP error status is an answer, never this.
class NetworkError : public Error {
public:
    enum class Kind {
        NoConnection,
        HostNotFound,
        SecureConnectionFailed,
        ConnectionLost,
        TimedOut,
        TooManyRedirects,
        UnsupportedUrl,
        // The answer is larger than the request allows.
        TooLarge,
        // The request cannot be sent as given (a header field with a line break).
        InvalidRequest,
        Other,
    };

    NetworkError(Kind kind, QString message);

    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// The server stayed silent for longer than the request's time-out. A network failure, not a
// cancellation: nobody asked the request to stop.
class TimeoutError : public NetworkError {
public:
    TimeoutError();
};

} // namespace vantora
