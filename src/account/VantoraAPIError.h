#pragma once

#include <QString>

#include "platform/Error.h"

namespace vantora {

// A failed request to the account service; what() is the sentence shown to the user.
class VantoraAPIError : public Error {
public:
    enum class Kind {
        Server,
        Network,
        Unauthorized,
        SignedOut,
        DeviceConflict,
        NotFound,
    };

    // The single text of a request that never got an answer.
    static const QString& unreachableMessage();
    // What every refusal of the account's credentials tells the user.
    static const QString& signInAgainMessage();

    // The service answered with a status and error code that mean nothing more specific.
    static VantoraAPIError server(int status, const QString& code);
    static VantoraAPIError network(const QString& message);
    // The credential was refused.
    static VantoraAPIError unauthorized();
    // The service no longer knows this Mac or has revoked it.
    static VantoraAPIError signedOut();
    // This Mac belongs to another account.
    static VantoraAPIError deviceConflict();
    // The Mac to remove is not registered.
    static VantoraAPIError notFound();

    Kind kind() const noexcept { return m_kind; }
    // The status of a Server failure (0 when the answer was not an HTTP answer); 0 otherwise.
    int status() const noexcept { return m_status; }
    // The service's error code of a Server failure; never shown to the user.
    const QString& code() const noexcept { return m_code; }

    friend bool operator==(const VantoraAPIError& a, const VantoraAPIError& b);

private:
    VantoraAPIError(Kind kind, QString message, int status = 0, QString code = {});

    Kind m_kind;
    int m_status;
    QString m_code;
};

} // namespace vantora
