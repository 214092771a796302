#pragma once

#include <QObject>

namespace vantora {

class AccountSession;

// Tells once the keyring's first read has ended, or once the given patience has run out,
// whichever comes first. The first window waits for it, so that a keyring answering at once
// opens the window on the page its answer gives, the sign-in gate or the working panes, and only
// one slow to answer has the window show that it is reading meanwhile. It deletes itself once it
// has told.
class KeyringFirstAnswer : public QObject {
    Q_OBJECT

public:
    KeyringFirstAnswer(AccountSession& account, int patienceMs, QObject* parent = nullptr);

signals:
    void answeredOrLate();

private:
    void tellIfAnswered();
    void tell();

    AccountSession& m_account;
    bool m_told = false;
};

} // namespace vantora
