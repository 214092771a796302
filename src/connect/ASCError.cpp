/*
 * Turns failed requests into errors that carry a sentence for the user along with a kind, a bare
 * detail and a status for code to compare. Each named factory fixes one kind and its wording, and
 * from chooses among them by HTTP status after looking for a message in the body. The constructor
 * is private, so outside code obtains errors through these factories.
 */
#include "connect/ASCError.h"

#include "connect/ASCErrorDocument.h"
#include "platform/JsonDecode.h"

namespace vantora {

// The sentence goes to the base class and takes no part in operator==, which compares kind, status
// and detail.
ASCError::ASCError(Kind kind, QString sentence, QString detail, int status)
    : Error(std::move(sentence))
    , m_kind(kind)
    , m_detail(std::move(detail))
    , m_status(status) {}

ASCError ASCError::forbidden(const QString& detail) {
    return {Kind::forbidden,
            QStringLiteral("This key's role does not allow that request. ") + detail, detail};
}

ASCError ASCError::notFound(const QString& detail) {
    return {Kind::notFound, QStringLiteral("App Store Connect could not find it. ") + detail,
            detail};
}

ASCError ASCError::http(int status, const QString& detail) {
    // Status 409 with the detail "Name taken." reads "App Store Connect answered 409. Name taken."
    // The detail is joined after arg(), so a "%1" inside it stays as it is.
    return {Kind::http, QStringLiteral("App Store Connect answered %1. ").arg(status) + detail,
            detail, status};
}

ASCError ASCError::decoding(const QString& detail) {
    return {Kind::decoding, QStringLiteral("Unexpected answer from App Store Connect: ") + detail,
            detail};
}

ASCError ASCError::transport(const QString& detail) {
    return {Kind::transport, QStringLiteral("Could not reach App Store Connect: ") + detail,
            detail};
}

ASCError ASCError::unauthorized() {
    return {Kind::unauthorized,
            QStringLiteral("Apple did not accept this key. Check that it is a team key, that the "
                           "Key ID and Issuer ID belong to it, and that it has not been revoked."),
            QString()};
}

ASCError ASCError::rateLimited() {
    return {
        Kind::rateLimited,
        QStringLiteral("App Store Connect is rate limiting this key. Try again in a few minutes."),
        QString()};
}

ASCError ASCError::from(int status, const QByteArray& body) {
    QString message;
    try {
        const ASCErrorDocument document = ASCErrorDocument::fromJson(parseJson(body));
        if (!document.errors.isEmpty()) {
            const ASCErrorDocument::Item& first = document.errors.first();
            // Only the first error is used. A detail that is present wins over the title even when
            // empty, and with neither the message is empty.
            message = first.detail ? *first.detail : first.title.value_or(QString());
        }
    } catch (const DecodingError&) {
        // A body that is no error document adds nothing to the sentence.
    }
    // The 401 and 429 sentences are fixed and ignore the message; a status without its own case,
    // such as 500, keeps its number in the error.
    switch (status) {
    case 401:
        return unauthorized();
    case 403:
        return forbidden(message);
    case 404:
        return notFound(message);
    case 429:
        return rateLimited();
    default:
        return http(status, message);
    }
}

} // namespace vantora
