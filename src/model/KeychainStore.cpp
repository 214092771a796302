#include "model/KeychainStore.h"

#include <utility>

#include "platform/Async.h"
#include "platform/Keychain.h"
#include "platform/ScopeExit.h"

namespace vantora {

namespace {

QHash<QString, SecretReadResult> readAll(const QStringList& names) {
    QHash<QString, SecretReadResult> items;
    for (const QString& name : names) {
        items.insert(name, Keychain::readItem(name));
    }
    return items;
}

} // namespace

KeychainStore::KeychainStore(const QStringList& names)
    : KeychainStore(readAll(names), &Keychain::readItemAsync) {}

QHash<QString, SecretReadResult> KeychainStore::unread(const QStringList& names) {
    QHash<QString, SecretReadResult> items;
    for (const QString& name : names) {
        items.insert(name, {SecretReadResult::State::unavailable, QString()});
    }
    return items;
}

KeychainStore::KeychainStore(QHash<QString, SecretReadResult> items, Reader reader)
    : m_items(std::move(items))
    , m_reader(std::move(reader)) {}

std::optional<QString> KeychainStore::read(const QString& name) {
    const SecretReadResult item = readItem(name);
    if (!item.isFound()) {
        return std::nullopt;
    }
    return item.text;
}

QCoro::Task<void> KeychainStore::write(QString text, QString name) {
    co_await Keychain::saveAsync(text, name);
    m_items.insert(name, {SecretReadResult::State::found, text});
}

void KeychainStore::remove(const QString& name) {
    m_items.insert(name, {SecretReadResult::State::absent, QString()});
    fireAndForget(Keychain::removeAsync(name));
}

SecretReadResult KeychainStore::readItem(const QString& name) {
    return m_items.value(name, {SecretReadResult::State::unavailable, QString()});
}

QStringList KeychainStore::unreadOf(const QStringList& names) const {
    QStringList unread;
    if (names.isEmpty()) {
        for (auto item = m_items.cbegin(); item != m_items.cend(); ++item) {
            if (item->state == SecretReadResult::State::unavailable) {
                unread.append(item.key());
            }
        }
        return unread;
    }
    for (const QString& name : names) {
        const auto item = m_items.constFind(name);
        if (item != m_items.cend() && item->state == SecretReadResult::State::unavailable) {
            unread.append(name);
        }
    }
    return unread;
}

QCoro::Task<bool> KeychainStore::readAgain(QStringList names) {
    if (m_held) {
        co_await Release{this};
    }
    // One read at a time: a second asker meanwhile waits for it, so a sign-in begun while the
    // start's read is under way sees what the keyring holds; what that read did not name is
    // asked after it, unless the keyring could not be reached.
    bool waited = false;
    while (m_reading) {
        co_await ReadEnd{this};
        waited = true;
    }
    if (waited && (!m_lastReached || unreadOf(names).isEmpty())) {
        co_return m_lastReadable;
    }
    const bool readBefore = waited && m_lastReadable;
    m_reading = true;
    bool readable = false;
    bool reached = true;
    const ScopeExit done([this, &readable, &reached] { endRead(readable, reached); });
    const QStringList unread = unreadOf(names);
    for (const QString& name : unread) {
        SecretReadResult item = co_await m_reader(name);
        if (item.state == SecretReadResult::State::unavailable) {
            // Still out of reach: the other items would only fail the same way.
            reached = false;
            break;
        }
        // A write or removal made while the keyring was asked is newer than this answer.
        if (m_items.value(name).state == SecretReadResult::State::unavailable) {
            m_items.insert(name, std::move(item));
            readable = true;
        }
    }
    co_return readable || readBefore;
}

void KeychainStore::hold() {
    m_held = true;
}

void KeychainStore::release() {
    m_held = false;
    resumeLater(std::exchange(m_heldWaiting, {}));
}

void KeychainStore::endRead(bool readable, bool reached) {
    m_reading = false;
    m_lastReadable = readable;
    m_lastReached = reached;
    resumeLater(std::exchange(m_waiting, {}));
}

void KeychainStore::resumeLater(std::vector<std::coroutine_handle<>> waiters) {
    // The waiters go on at the next turn of the event loop, not inside the call that frees them.
    for (const std::coroutine_handle<> waiter : waiters) {
        postToMain([waiter] { waiter.resume(); });
    }
}

} // namespace vantora
