#pragma once

#include <QString>

#include <qcorotask.h>

#include "account/SupabaseAuthClient.h"
#include "account/SupabaseSession.h"

namespace vantora {

// What a sign-in flow needs of the account it signs in: the backend client, the place that
// remembers the address last typed, the step that registers this machine with a session, and
// whether the set-up steps follow it.
class SignInAccount {
public:
    virtual ~SignInAccount() = default;

    // A copy of the account's sign-in backend client.
    virtual SupabaseAuthClient auth() const = 0;
    virtual void setSignInEmail(const QString& email) = 0;
    // Registers this machine with the account service under the session; throws its failure.
    virtual QCoro::Task<void> completeSignIn(SupabaseSession session) = 0;
    // Whether an app is tracked already; a sign-in without one goes on to the set-up steps.
    virtual bool hasApps() const = 0;
};

} // namespace vantora
