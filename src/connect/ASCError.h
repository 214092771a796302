#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Error.h"

namespace vantora {

// A failed App Store Connect request; what() is the sentence shown to the user, with the
// service's own detail appended where it gave one.
class ASCError : public Error {
public:
    enum class Kind { forbidden, notFound, http, decoding, transport, unauthorized, rateLimited };

    static ASCError forbidden(const QString& detail);
    static ASCError notFound(const QString& detail);
    static ASCError http(int status, const QString& detail);
    static ASCError decoding(const QString& detail);
    static ASCError transport(const QString& detail);
    static ASCError unauthorized();
    static ASCError rateLimited();

    // The error for a status outside success, with the first error's detail (else its title)
    // from a JSON:API error body.
    static ASCError from(int status, const QByteArray& body);

    Kind kind() const noexcept { return m_kind; }
    // The HTTP status of an http failure; 0 otherwise.
    int status() const noexcept { return m_status; }
    // The message the case carries (empty for the cases without one).
    const QString& detail() const noexcept { return m_detail; }

    bool operator==(const ASCError& other) const {
        return m_kind == other.m_kind && m_status == other.m_status && m_detail == other.m_detail;
    }

private:
    ASCError(Kind kind, QString sentence, QString detail, int status = 0);

    Kind m_kind;
    QString m_detail;
    int m_status;
};

} // namespace vantora
