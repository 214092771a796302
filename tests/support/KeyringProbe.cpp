/*
 * Tries out the keyring by reading, saving and removing one throwaway item, and turns a failed
 * read or save into a reason to skip.
 */
#include "support/KeyringProbe.h"

#include <exception>

#include <QUuid>

#include "platform/Keychain.h"
#include "platform/SecretReadResult.h"

namespace vantora::test {

QString whyNoKeyring() {
    // A fresh UUID keeps the probe clear of stored items and of probes running at the same time.
    const QString probe =
        QStringLiteral("vantora-probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Nothing is stored under this name yet, so only the unavailable state counts here.
    if (Keychain::readItem(probe).state == SecretReadResult::State::unavailable) {
        return QStringLiteral("No Secret Service is reachable on the D-Bus session bus; "
                              "scripts/test starts a private one with an unlocked keyring.");
    }
    try {
        Keychain::save(QStringLiteral("probe"), probe);
    } catch (const std::exception& error) {
        return QStringLiteral("The Secret Service here cannot keep a secret (%1); scripts/test "
                              "starts a private one with an unlocked keyring.")
            .arg(QString::fromUtf8(error.what()));
    }
    Keychain::remove(probe);
    return {};
}

} // namespace vantora::test
