/*
 * Makes the errors of the account service, pairing each kind with the sentence shown to the user.
 * Callers decide by the kind, since unauthorized and signed out share one sentence. Server errors
 * also keep the HTTP status and the service's code, which the sentence leaves out.
 */
#include "account/VantoraAPIError.h"

namespace vantora {

VantoraAPIError::VantoraAPIError(Kind kind, QString message, int status, QString code)
    : Error(std::move(message))
    , m_kind(kind)
    , m_status(status)
    , m_code(std::move(code)) {}

const QString& VantoraAPIError::unreachableMessage() {
    // A function-local static lives until the program ends, so the returned reference stays valid.
    static const QString message =
        QStringLiteral("Vantora couldn't reach its server. Check your connection.");
    return message;
}

const QString& VantoraAPIError::signInAgainMessage() {
    static const QString message = QStringLiteral("Sign in again to keep finding keywords.");
    return message;
}

VantoraAPIError VantoraAPIError::server(int status, const QString& code) {
    return {Kind::Server,
            QStringLiteral("Vantora's server answered %1. Try again shortly.").arg(status), status,
            code};
}

VantoraAPIError VantoraAPIError::network(const QString& message) {
    return {Kind::Network, message};
}

VantoraAPIError VantoraAPIError::unauthorized() {
    return {Kind::Unauthorized, signInAgainMessage()};
}

VantoraAPIError VantoraAPIError::signedOut() {
    return {Kind::SignedOut, signInAgainMessage()};
}

VantoraAPIError VantoraAPIError::deviceConflict() {
    return {
        Kind::DeviceConflict,
        QStringLiteral("This computer is signed in to another Vantora account. Sign out there first.")};
}

VantoraAPIError VantoraAPIError::notFound() {
    return {Kind::NotFound, QStringLiteral("That computer is already signed out.")};
}

// The message is compared as well because network() takes any sentence: a refused address and an
// unreachable server share a kind and differ only there.
bool operator==(const VantoraAPIError& a, const VantoraAPIError& b) {
    return a.m_kind == b.m_kind && a.m_status == b.m_status && a.m_code == b.m_code &&
           a.message() == b.message();
}

} // namespace vantora
