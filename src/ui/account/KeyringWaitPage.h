#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantora {

class AccountSession;
class MotionPreference;

// What a window shows while the keyring has not yet answered whether someone is signed in:
// neither the sign-in invitation nor the working window, only that the sign-in is being read,
// and once that takes long, that the system keyring has not answered and what the user can do.
// It follows the account and goes when the keyring answers.
class KeyringWaitPage : public QWidget {
    Q_OBJECT

public:
    KeyringWaitPage(AccountSession& account, const MotionPreference* motion,
                    QWidget* parent = nullptr);

    // The sentences shown now.
    QString title() const { return m_title; }
    QString message() const { return m_message; }

    static QString readingTitle();
    static QString notAnsweringTitle();
    static QString notAnsweringMessage();

private:
    void refresh();

    AccountSession& m_account;
    const MotionPreference* m_motion;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    bool m_slow = false;
    QString m_title;
    QString m_message;
};

} // namespace vantora
