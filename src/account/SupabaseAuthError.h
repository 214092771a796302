#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/Error.h"

namespace vantora {

// A failure of the sign-in backend; what() is the sentence the sign-in sheet shows. It never
// carries an address, a code or a token, so it is safe to show and to log.
class SupabaseAuthError : public Error {
public:
    // The cases, in this order.
    enum class Kind {
        RateLimited,
        OAuthFailed,
        Server,
        Network,
        InvalidEmail,
        CodeRejected,
    };

    // Too many requests; the seconds to wait when the backend said.
    static SupabaseAuthError rateLimited(std::optional<qint64> waitSeconds);
    // Google sign-in did not end with an authorization code; the detail follows the sentence.
    static SupabaseAuthError oauthFailed(const QString& detail);
    // The backend failed or answered something unreadable; the sentence is shown as it is.
    static SupabaseAuthError server(int status, const QString& sentence);
    static SupabaseAuthError network(const QString& sentence);
    static SupabaseAuthError invalidEmail();
    static SupabaseAuthError codeRejected();

    // The backend could not be reached at all.
    static SupabaseAuthError unreachable();
    // A success answer that holds no session.
    static SupabaseAuthError unexpectedAnswer();

    // The failure an answer outside 200 to 299 stands for, from its status, its body and the
    // text of its "Retry-After" header.
    static SupabaseAuthError from(int status, const QByteArray& body,
                                  const std::optional<QString>& retryAfter);

    Kind kind() const noexcept { return m_kind; }
    std::optional<qint64> waitSeconds() const noexcept { return m_waitSeconds; }
    // The HTTP status of a server failure; 0 otherwise.
    int status() const noexcept { return m_status; }
    // The detail of an OAuth failure, or the sentence of a server or network failure.
    const QString& detail() const noexcept { return m_detail; }

    friend bool operator==(const SupabaseAuthError& a, const SupabaseAuthError& b);

private:
    SupabaseAuthError(Kind kind, QString message, QString detail = {}, int status = 0,
                      std::optional<qint64> waitSeconds = std::nullopt);

    Kind m_kind;
    QString m_detail;
    int m_status;
    std::optional<qint64> m_waitSeconds;
};

} // namespace vantora
