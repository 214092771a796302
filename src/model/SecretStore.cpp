/*
 * Gives the defaults for a store that can always be asked: readItem wraps read, and readAgain
 * reports nothing new.
 */
#include "model/SecretStore.h"

namespace vantora {

SecretReadResult SecretStore::readItem(const QString& name) {
    if (auto text = read(name)) {
        return {SecretReadResult::State::found, std::move(*text)};
    }
    return {SecretReadResult::State::absent, QString()};
}

QCoro::Task<bool> SecretStore::readAgain(QStringList /*names*/) {
    co_return false;
}

} // namespace vantora
