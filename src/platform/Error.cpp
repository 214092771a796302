/*
 * Keeps a message both as a QString and as UTF-8, converted once at construction.
 */
#include "platform/Error.h"

namespace vantora {

// m_utf8 is made from m_message, so m_message has to be declared first.
Error::Error(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8()) {}

CancelledError::CancelledError()
    : Error(QStringLiteral("The operation was cancelled.")) {}

} // namespace vantora
