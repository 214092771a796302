/*
 * Builds a keychain store that starts with three account items marked unavailable and reads
 * through a coroutine that checks a flag shared with the test, so setting the flag changes what
 * the next read returns.
 */
#include "LateKeyring.h"

#include "account/AccountSession.h"

namespace vantora::test {

namespace {

// The parameters are taken by value, so the coroutine's frame keeps its own copies and its own
// share of the flag.
QCoro::Task<SecretReadResult> lateKeyringRead(std::shared_ptr<bool> up, bool signedIn,
                                              QString name) {
    if (!*up) {
        co_return SecretReadResult{SecretReadResult::State::unavailable, QString()};
    }
    if (signedIn && name == AccountSession::deviceSecretKey()) {
        co_return SecretReadResult{SecretReadResult::State::found, QStringLiteral("device-secret")};
    }
    co_return SecretReadResult{SecretReadResult::State::absent, QString()};
}

} // namespace

std::shared_ptr<KeychainStore> lateKeyring(std::shared_ptr<bool> up, bool signedIn) {
    QHash<QString, SecretReadResult> atStart;
    for (const QString& name : {AccountSession::deviceSecretKey(), AccountSession::accountEmailKey(),
                                AccountSession::deviceIdKey()}) {
        atStart.insert(name, {SecretReadResult::State::unavailable, QString()});
    }
    return std::make_shared<KeychainStore>(atStart, [up, signedIn](QString name) {
        return lateKeyringRead(up, signedIn, std::move(name));
    });
}

} // namespace vantora::test
