#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include <qcorotask.h>

#include "account/SupabaseSession.h"
#include "platform/Observable.h"

namespace vantora {

class SignInAccount;
class WebAuthenticator;

// The state behind the sign-in and onboarding sheet: the e-mail one-time code, Google sign-in
// and the pages after it. Lives on the main thread and is always held by a shared_ptr (make it
// with create()); a running operation keeps the flow alive until it ends. Its asynchronous
// operations never throw: every failure ends in the flow's fields. changed() is emitted once
// for every field that really changes.
class SignInFlow : public Observable, public std::enable_shared_from_this<SignInFlow> {
    Q_OBJECT

public:
    // The pages, in their order; the order decides forward().
    enum class Step {
        Welcome,
        Email,
        Code,
        HowItWorks,
        AppStoreConnect,
        ChooseApps,
        AddApp,
    };

    enum class CodeState {
        // The user is typing.
        Entering,
        // A verification request is under way.
        Verifying,
        // The backend rejected the code.
        Wrong,
        // The code is older than its life.
        Expired,
    };

    static constexpr int codeLength = 6;
    static constexpr double codeLifeSeconds = 900;
    static constexpr double resendIntervalSeconds = 60;
    static constexpr double defaultWaitSeconds = 60;
    static constexpr double tokenFreshnessSeconds = 60;
    static QString callbackScheme() { return QStringLiteral("vantora"); }

    // A flow at the step, its address field prefilled, signing in the given account.
    static std::shared_ptr<SignInFlow> create(std::shared_ptr<SignInAccount> account, Step step,
                                              QString email = {});
    ~SignInFlow() override;

    Step step() const { return m_step; }
    // Whether the last move went to a later page or stayed; false after going back.
    bool forward() const { return m_forward; }
    // The address field as typed.
    const QString& email() const { return m_email; }
    void setEmail(const QString& email);
    const std::optional<QString>& emailError() const { return m_emailError; }
    bool isSending() const { return m_isSending; }
    // The code field: digits only, at most six.
    const QString& code() const { return m_code; }
    CodeState codeState() const { return m_codeState; }
    // How many codes were rejected; the code page shakes its field whenever this grows.
    int shakes() const { return m_shakes; }
    const std::optional<QDateTime>& codeSentAt() const { return m_codeSentAt; }
    const std::optional<QDateTime>& resendAt() const { return m_resendAt; }
    bool isGoogleSigningIn() const { return m_isGoogleSigningIn; }
    // The sheet's general error line.
    const std::optional<QString>& error() const { return m_error; }
    bool isRegistering() const { return m_isRegistering; }
    const std::optional<SupabaseSession>& session() const { return m_session; }
    const std::shared_ptr<SignInAccount>& account() const { return m_account; }

    // The flow's clock; the current Clock's time unless replaced.
    void setNow(std::function<QDateTime()> now);

    // The address that is sent anywhere: trimmed of white space and line breaks, lower-cased.
    static QString normalizedEmail(const QString& typed);
    // One at sign, something without spaces before it, and dotted labels after it that are
    // neither empty nor hold spaces, the last at least two characters long.
    static bool isAcceptableEmail(const QString& normalized);

    void go(Step step);
    void back();
    // Disables the sheet's buttons while a request is under way.
    bool isWorking() const;

    QCoro::Task<void> sendCode();
    // Whole seconds, rounded up, until another code may be asked for; none when it may now.
    std::optional<qint64> resendWait(const QDateTime& now) const;
    QCoro::Task<void> resendCode();
    // Takes the code field's new text and returns what the field shows afterwards; six digits
    // start verification on the next turn of the event loop.
    QString updateCode(const QString& text);
    QCoro::Task<void> verifyCode();
    // Google sign-in through the browser session the screen hands over (never null).
    QCoro::Task<void> signInWithGoogle(std::shared_ptr<WebAuthenticator> authenticator);
    // Completes sign-in from the session: registers this machine, then moves on.
    QCoro::Task<void> registerAccount();
    // The session, refreshed first when its access token is about to expire.
    QCoro::Task<std::optional<SupabaseSession>> freshToken();

signals:
    // Sign-in completed and no onboarding page follows: the account already tracks an app.
    void signInFinished();
    // Sign-in completed and the flow has moved to the onboarding page, as an account that
    // tracks no app yet does.
    void movedToOnboarding();

private:
    struct CreationKey {};

public:
    SignInFlow(CreationKey, std::shared_ptr<SignInAccount> account, Step step, QString email);

private:
    void setStep(Step step);
    void setForward(bool forward);
    void setEmailError(const std::optional<QString>& message);
    void setIsSending(bool sending);
    void setCode(const QString& code);
    void setCodeState(CodeState state);
    void setShakes(int shakes);
    void setCodeSentAt(const std::optional<QDateTime>& moment);
    void setResendAt(const std::optional<QDateTime>& moment);
    void setIsGoogleSigningIn(bool signingIn);
    void setError(const std::optional<QString>& message);
    void setIsRegistering(bool registering);
    void setSession(const std::optional<SupabaseSession>& session);

    // How asking for a code ended; a failure brings its message.
    struct CodeAnswer {
        enum class Kind { sent, limited, invalidEmail, failed, cancelled };
        Kind kind = Kind::sent;
        QString message;
    };
    // Asks the service for a code to the address; its limit holds the next request back for the
    // wait it gives.
    QCoro::Task<CodeAnswer> askForCode(QString address);
    // A code has just been sent: its life and the resend wait start now, the field empties.
    void startNewCode();
    // The backend limits requests: no new code before the wait it gave (or the default) ends.
    void holdResendFor(std::optional<qint64> waitSeconds);
    QDateTime now() const;
    // Whether the code in force was sent longer ago than its life.
    bool isCodeTooOld() const;

    Step m_step;
    bool m_forward = true;
    QString m_email;
    std::optional<QString> m_emailError;
    bool m_isSending = false;
    QString m_code;
    CodeState m_codeState = CodeState::Entering;
    int m_shakes = 0;
    std::optional<QDateTime> m_codeSentAt;
    std::optional<QDateTime> m_resendAt;
    bool m_isGoogleSigningIn = false;
    std::optional<QString> m_error;
    bool m_isRegistering = false;
    std::shared_ptr<SignInAccount> m_account;
    std::optional<SupabaseSession> m_session;
    std::function<QDateTime()> m_now;
};

} // namespace vantora
