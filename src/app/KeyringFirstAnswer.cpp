#include "app/KeyringFirstAnswer.h"

#include <QTimer>

#include "account/AccountSession.h"
#include "platform/Observable.h"

namespace vantora {

KeyringFirstAnswer::KeyringFirstAnswer(AccountSession& account, int patienceMs, QObject* parent)
    : QObject(parent)
    , m_account(account) {
    connect(&account, &Observable::changed, this, &KeyringFirstAnswer::tellIfAnswered);
    QTimer::singleShot(patienceMs, this, &KeyringFirstAnswer::tell);
    // A keyring answered already (or never asked) is told at the next turn, as a listener
    // connected after this was made expects.
    QTimer::singleShot(0, this, &KeyringFirstAnswer::tellIfAnswered);
}

void KeyringFirstAnswer::tellIfAnswered() {
    if (m_account.keyringWait() == AccountSession::KeyringWait::none) {
        tell();
    }
}

void KeyringFirstAnswer::tell() {
    if (m_told) {
        return;
    }
    m_told = true;
    deleteLater();
    emit answeredOrLate();
}

} // namespace vantora
