#pragma once

#include <QString>

namespace vantora {

// What reading a secret found. "unavailable" means the secret store could not be asked (no
// Secret Service, a locked or refused keyring), which is not the same as a secret never saved.
struct SecretReadResult {
    enum class State { found, absent, unavailable };

    State state = State::absent;
    // The secret when found; empty otherwise.
    QString text;

    bool isFound() const { return state == State::found; }
};

} // namespace vantora
