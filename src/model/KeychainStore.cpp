#include "model/KeychainStore.h"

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

QCoro::Task<bool> KeychainStore::readAgain() {
    // One read at a time: a second asker meanwhile learns nothing new and is told so.
    if (m_reading) {
        co_return false;
    }
    m_reading = true;
    const ScopeExit done([this] { m_reading = false; });
    QStringList unread;
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item) {
        if (item->state == SecretReadResult::State::unavailable) {
            unread.append(item.key());
        }
    }
    bool readable = false;
    for (const QString& name : std::as_const(unread)) {
        SecretReadResult item = co_await m_reader(name);
        if (item.state == SecretReadResult::State::unavailable) {
            // Still out of reach: the other items would only fail the same way.
            break;
        }
        // A write or removal made while the keyring was asked is newer than this answer.
        if (m_items.value(name).state == SecretReadResult::State::unavailable) {
            m_items.insert(name, std::move(item));
            readable = true;
        }
    }
    co_return readable;
}

} // namespace vantora
