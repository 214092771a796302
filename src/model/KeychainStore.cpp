#include "model/KeychainStore.h"

#include <utility>

#include "platform/Async.h"
#include "platform/Error.h"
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

KeychainStore::~KeychainStore() {
    endReads();
}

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
    if (m_ended) {
        throw CancelledError();
    }
    if (m_held) {
        co_await Wait{&m_heldWaiting};
    }
    // One read at a time: a second asker meanwhile waits for it, so a sign-in begun while the
    // start's read is under way sees what the keyring holds; what that read did not name is
    // asked after it, unless the keyring could not be reached.
    bool waited = false;
    while (m_reading) {
        co_await Wait{&m_waiting};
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
        if (m_ended) {
            throw CancelledError();
        }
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
    resumeLater(m_heldWaiting);
}

void KeychainStore::endReads() {
    m_ended = true;
    ParkedList parked = std::exchange(m_due, {});
    for (ParkedList* list : {&m_heldWaiting, &m_waiting}) {
        parked.insert(parked.end(), list->begin(), list->end());
        list->clear();
    }
    // Each asker runs to its end here, with CancelledError, while what it touches exists.
    for (const std::shared_ptr<Parked>& asker : parked) {
        asker->run(true);
    }
}

void KeychainStore::endRead(bool readable, bool reached) {
    m_reading = false;
    m_lastReadable = readable;
    m_lastReached = reached;
    resumeLater(m_waiting);
}

void KeychainStore::resumeLater(ParkedList& list) {
    std::erase_if(m_due, [](const std::shared_ptr<Parked>& asker) { return asker->ran; });
    for (const std::shared_ptr<Parked>& asker : std::exchange(list, {})) {
        m_due.push_back(asker);
        postToMain([asker] { asker->run(false); });
    }
}

void KeychainStore::Parked::run(bool byEnd) {
    if (ran) {
        return;
    }
    ran = true;
    ended = byEnd;
    handle.resume();
}

void KeychainStore::Wait::await_suspend(std::coroutine_handle<> waiter) {
    parked->handle = waiter;
    list->push_back(parked);
}

void KeychainStore::Wait::await_resume() const {
    if (parked->ended) {
        throw CancelledError();
    }
}

} // namespace vantora
