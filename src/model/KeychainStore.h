#pragma once

#include <functional>

#include <QHash>
#include <QStringList>

#include "model/SecretStore.h"

namespace vantora {

// Secrets in the user's keyring through Keychain. The named secrets are read once, when the
// store is made at start-up; afterwards reads answer from memory and writes and removals ask the
// keyring without blocking, so no session ever waits in a nested event loop. A name that was not
// read at the start reads as unavailable. A keyring that could not be asked at the start (its
// service not up yet) is asked again by readAgain(), without blocking. Lives on the main thread.
class KeychainStore final : public SecretStore {
public:
    // Reads one item without blocking.
    using Reader = std::function<QCoro::Task<SecretReadResult>(QString name)>;

    explicit KeychainStore(const QStringList& names);
    // The items as read at the start, and how to read one again later.
    KeychainStore(QHash<QString, SecretReadResult> items, Reader reader);

    std::optional<QString> read(const QString& name) override;
    // Throws Keychain::KeychainError.
    QCoro::Task<void> write(QString text, QString name) override;
    void remove(const QString& name) override;
    SecretReadResult readItem(const QString& name) override;
    QCoro::Task<bool> readAgain() override;

private:
    QHash<QString, SecretReadResult> m_items;
    Reader m_reader;
    bool m_reading = false;
};

} // namespace vantora
