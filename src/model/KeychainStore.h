#pragma once

#include <QHash>
#include <QStringList>

#include "model/SecretStore.h"

namespace vantora {

// Secrets in the user's keyring through Keychain. The named secrets are read once, when the
// store is made at start-up; afterwards reads answer from memory and writes and removals ask the
// keyring without blocking, so no session ever waits in a nested event loop. A name that was not
// read at the start reads as unavailable. Lives on the main thread.
class KeychainStore final : public SecretStore {
public:
    explicit KeychainStore(const QStringList& names);

    std::optional<QString> read(const QString& name) override;
    // Throws Keychain::KeychainError.
    QCoro::Task<void> write(QString text, QString name) override;
    void remove(const QString& name) override;
    SecretReadResult readItem(const QString& name) override;

private:
    QHash<QString, SecretReadResult> m_items;
};

} // namespace vantora
