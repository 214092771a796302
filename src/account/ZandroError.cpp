/*
 * Builds the classifier's failures, each with its kind and the sentence for the user. Three of
 * them ask the user to sign in again in the same words, so only kind() tells those apart.
 */
#include "account/ZandroError.h"

#include "account/VantoraAPIError.h"

namespace vantora {

ZandroError::ZandroError(Kind kind, QString message, int status, QString detail)
    : Error(std::move(message))
    , m_kind(kind)
    , m_status(status)
    , m_detail(std::move(detail)) {}

ZandroError ZandroError::http(int status, const QString& message) {
    // The message is filled in last, so a "%1" inside it is left as it is.
    return {Kind::Http,
            QStringLiteral("The keyword classifier answered %1. %2").arg(status).arg(message),
            status, message};
}

ZandroError ZandroError::invalidResponse(const QString& detail) {
    return {Kind::InvalidResponse,
            QStringLiteral("The keyword classifier sent an unexpected answer: ") + detail, 0,
            detail};
}

ZandroError ZandroError::missingKey() {
    return {Kind::MissingKey, VantoraAPIError::signInAgainMessage()};
}

ZandroError ZandroError::unauthorized() {
    return {Kind::Unauthorized, VantoraAPIError::signInAgainMessage()};
}

ZandroError ZandroError::overloaded() {
    return {Kind::Overloaded,
            QStringLiteral("The keyword classifier is busy. Try again in a few minutes.")};
}

ZandroError ZandroError::signedOut() {
    return {Kind::SignedOut, VantoraAPIError::signInAgainMessage()};
}

// The sentence is not compared, since kind, status and detail already determine it.
bool operator==(const ZandroError& a, const ZandroError& b) {
    return a.m_kind == b.m_kind && a.m_status == b.m_status && a.m_detail == b.m_detail;
}

} // namespace vantora
