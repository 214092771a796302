#pragma once

#include "model/SecretStore.h"

namespace vantora {

// Secrets in the user's keyring through Keychain; holds no state.
class KeychainStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& name) override;
    // Throws Keychain::KeychainError.
    void write(const QString& text, const QString& name) override;
    void remove(const QString& name) override;
    SecretReadResult readItem(const QString& name) override;
};

} // namespace vantora
