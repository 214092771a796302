#pragma once

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include "ui/kit/AlertSheet.h"

namespace vantora {

class AccountAvatar;
class AccountSession;
class KitLabel;
class PillButton;

// The Account tab: who is signed in on this machine, Sign Out after a confirmation, and Sign
// In… while nobody is.
class AccountSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit AccountSettingsPage(AccountSession& account, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    bool isSigningOut() const { return m_signingOut; }
    // What the confirmation's destructive button does.
    QCoro::Task<void> signOut();

signals:
    // Sign In… was pressed: the owner brings up a main window, which shows the sign-in while
    // signed out.
    void mainWindowRequested();

private:
    void refresh();
    void confirmSignOut();

    AccountSession& m_account;
    AccountAvatar* m_avatar;
    KitLabel* m_title;
    KitLabel* m_subtitle;
    PillButton* m_signOut;
    PillButton* m_signIn;
    QWidget* m_spinner;
    QPointer<AlertSheet> m_confirm;
    bool m_signingOut = false;
};

} // namespace vantora
