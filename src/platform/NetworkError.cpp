/*
 * Stores the failure's kind beside its message; a time-out fixes both itself.
 */
#include "platform/NetworkError.h"

namespace vantora {

NetworkError::NetworkError(Kind kind, QString message)
    : Error(std::move(message))
    , m_kind(kind) {}

TimeoutError::TimeoutError()
    : NetworkError(Kind::TimedOut, QStringLiteral("The server took too long to answer.")) {}

} // namespace vantora
