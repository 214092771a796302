#include "model/KeychainStore.h"

#include "platform/Async.h"
#include "platform/Keychain.h"

namespace vantora {

KeychainStore::KeychainStore(const QStringList& names) {
    for (const QString& name : names) {
        m_items.insert(name, Keychain::readItem(name));
    }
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

} // namespace vantora
