#include "model/KeychainStore.h"

#include "platform/Keychain.h"

namespace vantora {

std::optional<QString> KeychainStore::read(const QString& name) {
    return Keychain::read(name);
}

void KeychainStore::write(const QString& text, const QString& name) {
    Keychain::save(text, name);
}

void KeychainStore::remove(const QString& name) {
    Keychain::remove(name);
}

SecretReadResult KeychainStore::readItem(const QString& name) {
    return Keychain::readItem(name);
}

} // namespace vantora
