#pragma once

#include <coroutine>
#include <functional>
#include <vector>

#include <QHash>
#include <QStringList>

#include "model/SecretStore.h"

namespace vantora {

// Secrets in the user's keyring through Keychain. The named secrets are read once, when the
// store is made at start-up; afterwards reads answer from memory and writes and removals ask the
// keyring without blocking, so no session ever waits in a nested event loop. A name that was not
// read at the start reads as unavailable. A keyring that could not be asked at the start (its
// service not up yet, or not answering) is asked again by readAgain(), without blocking. The
// program makes the store unread and reads it that way, so no window waits for the keyring.
// Lives on the main thread.
class KeychainStore final : public SecretStore {
public:
    // Reads one item without blocking.
    using Reader = std::function<QCoro::Task<SecretReadResult>(QString name)>;

    explicit KeychainStore(const QStringList& names);
    // The named items not read yet: they read as unavailable until readAgain() has asked the
    // keyring, so making the store never waits for it.
    static QHash<QString, SecretReadResult> unread(const QStringList& names);
    // The items as read at the start, and how to read one again later.
    KeychainStore(QHash<QString, SecretReadResult> items, Reader reader);

    std::optional<QString> read(const QString& name) override;
    // Throws Keychain::KeychainError.
    QCoro::Task<void> write(QString text, QString name) override;
    void remove(const QString& name) override;
    SecretReadResult readItem(const QString& name) override;
    // Items are asked one after another, in the order named. A second asker while a read is
    // under way waits for that read; it then asks for what it named that is still unread if the
    // keyring answered, and otherwise gets that read's answer.
    QCoro::Task<bool> readAgain(QStringList names) override;
    using SecretStore::readAgain;
    // Reads asked for after hold() wait until release() before they reach the keyring: the
    // program holds them while its first window is made, which loading the keyring's libraries
    // would otherwise delay. Whoever asks still sees a read under way.
    void hold();
    void release();

private:
    struct ReadEnd {
        KeychainStore* store;
        bool await_ready() const noexcept { return !store->m_reading; }
        void await_suspend(std::coroutine_handle<> waiter) { store->m_waiting.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    struct Release {
        KeychainStore* store;
        bool await_ready() const noexcept { return !store->m_held; }
        void await_suspend(std::coroutine_handle<> waiter) { store->m_heldWaiting.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    void endRead(bool readable, bool reached);
    QStringList unreadOf(const QStringList& names) const;
    static void resumeLater(std::vector<std::coroutine_handle<>> waiters);

    QHash<QString, SecretReadResult> m_items;
    Reader m_reader;
    bool m_reading = false;
    bool m_lastReadable = false;
    bool m_lastReached = false;
    std::vector<std::coroutine_handle<>> m_waiting;
    bool m_held = false;
    std::vector<std::coroutine_handle<>> m_heldWaiting;
};

} // namespace vantora
