#pragma once

#include <memory>

#include <QWidget>

namespace vantora {

class MotionPreference;

class AccountSession;
class ErrorLine;
class KitLabel;
class SignInFlow;
class WideButton;

// The first step: the mark, the promise, and the two ways to sign in, with a notice when this
// machine was signed out without the user asking.
class WelcomeStep : public QWidget {
    Q_OBJECT

public:
    WelcomeStep(std::shared_ptr<SignInFlow> flow, AccountSession& account,
                const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    bool showsNotice() const;

signals:
    void googleSignInRequested();

private:
    void refresh();

    std::shared_ptr<SignInFlow> m_flow;
    AccountSession& m_account;
    QWidget* m_notice;
    WideButton* m_email;
    WideButton* m_google;
    ErrorLine* m_error;
};

} // namespace vantora
