#pragma once

#include <coroutine>
#include <functional>
#include <memory>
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
    // Ends every wait still under way, as endReads() does.
    ~KeychainStore() override;
    KeychainStore(const KeychainStore&) = delete;
    KeychainStore& operator=(const KeychainStore&) = delete;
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
    // keyring answered, and otherwise gets that read's answer. Once the reads are ended it
    // throws CancelledError at once.
    QCoro::Task<bool> readAgain(QStringList names) override;
    using SecretStore::readAgain;
    // Reads asked for after hold() wait until release() before they reach the keyring: the
    // program holds them while its first window is made, which loading the keyring's libraries
    // would otherwise delay. Whoever asks still sees a read under way.
    void hold();
    void release();
    // Ends, with CancelledError, every asker waiting for a read under way or for release(),
    // also one whose turn has come but that has not run yet, before it returns; later asks are
    // refused at once. The store's owner calls it first as it goes, while what the askers touch
    // as they end still exists.
    void endReads();

private:
    // An asker parked until a read ends or the store is released; it runs once, on its turn
    // or at the end of the reads, whichever comes first.
    struct Parked {
        std::coroutine_handle<> handle;
        bool ran = false;
        bool ended = false;
        void run(bool byEnd);
    };
    using ParkedList = std::vector<std::shared_ptr<Parked>>;

    struct Wait {
        ParkedList* list;
        std::shared_ptr<Parked> parked = std::make_shared<Parked>();
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter);
        // Throws CancelledError when the reads were ended.
        void await_resume() const;
    };

    void endRead(bool readable, bool reached);
    QStringList unreadOf(const QStringList& names) const;
    // The askers go on at the next turn of the event loop, not inside the call that frees
    // them; until they have run, endReads() still reaches them.
    void resumeLater(ParkedList& list);

    QHash<QString, SecretReadResult> m_items;
    Reader m_reader;
    bool m_reading = false;
    bool m_lastReadable = false;
    bool m_lastReached = false;
    ParkedList m_waiting;
    bool m_held = false;
    ParkedList m_heldWaiting;
    // Askers whose turn has come and that have not run yet.
    ParkedList m_due;
    bool m_ended = false;
};

} // namespace vantora
