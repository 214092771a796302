#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vantora {

// What the sign-in backend hands back once the user has proved who they are.
struct SupabaseSession {
    // Bearer token of the backend; the account service accepts it when this machine registers.
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
    // The account's address when the answer carries one.
    std::optional<QString> email;

    friend bool operator==(const SupabaseSession&, const SupabaseSession&) = default;
};

// Reads a session answer of the backend; its lifetime counts from the current Clock's now.
// Throws SupabaseAuthError (server, status 200) when the answer lacks either token.
SupabaseSession decodeSession(const QByteArray& body);

} // namespace vantora
