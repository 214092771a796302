#pragma once

#include <QString>

#include <qcorotask.h>

#include "account/SupabaseAuthClient.h"
#include "account/SupabaseSession.h"

namespace vantora {

// What a sign-in flow needs of the account it signs in: the backend client, the place that
// remembers the address last typed, and the step that registers this machine with a session.
class SignInAccount {
public:
    virtual ~SignInAccount() = default;

    // A copy of the account's sign-in backend client.
    virtual SupabaseAuthClient auth() const = 0;
    virtual void setSignInEmail(const QString& email) = 0;
    // Registers this machine with the account service under the session; throws its failure.
    virtual QCoro::Task<void> completeSignIn(SupabaseSession session) = 0;
};

} // namespace vantora
