#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include <qcorotask.h>

#include "account/AccessGrant.h"
#include "account/JudgeAuth.h"
#include "account/SignInAccount.h"
#include "account/SignInFlow.h"
#include "account/SupabaseAuthClient.h"
#include "account/SupabaseSession.h"
#include "account/TokenBroker.h"
#include "account/VantoraAPIClient.h"
#include "platform/CancellationToken.h"
#include "platform/Observable.h"

namespace vantora {

class ModelContext;
class SecretStore;

// The user's account on this Mac: whether someone is signed in, the address shown for it, the
// sign-in flow on screen and the broker that keeps the classifier's access grants fresh. Lives
// on the main thread and is always held by a shared_ptr (make it with create()), because the
// sign-in flow it opens holds it. changed() follows every real change; signing in or out tells
// it once.
class AccountSession : public Observable,
                       public SignInAccount,
                       public std::enable_shared_from_this<AccountSession> {
    Q_OBJECT

public:
    // How far the first read of the sign-in kept in the keyring has come: reading while its
    // answer is awaited, notAnswering once that has taken longer than keyringPatienceSeconds,
    // none once it answered (whatever it said) or when nothing needed reading. Until it answers
    // nobody can tell whether someone is signed in, so the screens invite no sign-in meanwhile.
    enum class KeyringWait { none, reading, notAnswering };
    static constexpr double keyringPatienceSeconds = 5;

    // Names of the account's items in the secret store.
    static QString deviceIdKey() { return QStringLiteral("vantora-device-id"); }
    static QString deviceSecretKey() { return QStringLiteral("vantora-device-secret"); }
    static QString accountEmailKey() { return QStringLiteral("vantora-account-email"); }
    // Sent when this Mac registers and the system gives no name of its own.
    static QString fallbackComputerName() { return QStringLiteral("Computer"); }

    // A session on the clients that resumes a sign-in kept in the store (the user's keyring when
    // none is given) without asking the network. The apps are looked for in the context given;
    // without one there are none.
    static std::shared_ptr<AccountSession> create(VantoraAPIClient api, SupabaseAuthClient auth,
                                                  std::shared_ptr<SecretStore> store = nullptr,
                                                  ModelContext* apps = nullptr);
    ~AccountSession() override;

    const std::optional<QString>& email() const { return m_email; }
    KeyringWait keyringWait() const { return m_keyringWait; }
    bool isSignedIn() const { return m_isSignedIn; }
    // The session ended without the user signing out; the sign-in screens say so.
    bool sessionExpired() const { return m_sessionExpired; }
    void setSessionExpired(bool expired);
    const std::shared_ptr<SignInFlow>& signInFlow() const { return m_signInFlow; }
    // The screens set this back to none when the flow ends.
    void setSignInFlow(std::shared_ptr<SignInFlow> flow);
    // The address last typed into a sign-in flow.
    const QString& signInEmail() const { return m_signInEmail; }
    void setSignInEmail(const QString& email) override;
    // Whether the sign-in backend offers Google sign-in.
    bool googleEnabled() const { return m_googleEnabled; }
    const VantoraAPIClient& api() const { return m_api; }
    SupabaseAuthClient auth() const override { return m_auth; }
    const std::shared_ptr<TokenBroker>& broker() const { return m_broker; }

    // This Mac's id, read from the store on every use; a missing or malformed one is replaced
    // by a new one, which is stored.
    QString deviceID();
    // How the classifier is reached while someone is signed in; none when signed out.
    std::optional<JudgeAuth> judgeAuth() const;

    // Opens a sign-in flow at the step unless one is open. When the keyring could not be asked
    // at the start, it is asked again first, and a sign-in kept there is resumed instead.
    void beginSignIn(SignInFlow::Step step);
    // The keyring may have been out of reach when the program started: asks it again and
    // resumes a sign-in kept there, so nobody is asked to sign in anew. Never fails.
    QCoro::Task<void> readStoredSignInAgain();
    // Registers this Mac for the session's account and keeps the device secret. Throws
    // VantoraAPIError, or the store's error when the secret cannot be kept; then nothing changes.
    QCoro::Task<void> completeSignIn(SupabaseSession session) override;
    bool hasApps() const override;
    // Tells the account service to forget this Mac when it can, then forgets the sign-in here.
    // Never fails.
    QCoro::Task<void> signOut();
    // Ends a sign-in the account service no longer accepts; nothing happens when signed out.
    void expireSession();
    // Forgets the stored sign-in; the device id stays.
    void clearStoredAccount();
    // Renews the access grant when it is missing or about to run out; failures are dropped.
    QCoro::Task<void> refreshTokenIfNeeded();
    // Asks the sign-in backend whether it offers Google sign-in; a failure keeps the old answer.
    QCoro::Task<void> checkGoogleSignIn();

    // Where the name sent at registration comes from; the system's computer name unless
    // replaced.
    void setComputerNameSource(std::function<QString()> source);


private:
    struct CreationKey {};

public:
    AccountSession(CreationKey, VantoraAPIClient api, SupabaseAuthClient auth,
                   std::shared_ptr<SecretStore> store, ModelContext* apps);

private:
    void setEmail(const std::optional<QString>& email);
    void setIsSignedIn(bool signedIn);
    void setGoogleEnabled(bool enabled);
    void setBroker(std::shared_ptr<TokenBroker> broker);

    void resumeStoredSignIn();
    // The device secret could not be asked for when it was last looked at.
    bool storeUnreachable() const;
    static QCoro::Task<void> beginSignInAfterReading(std::shared_ptr<AccountSession> self,
                                                     SignInFlow::Step step);
    void openSignInFlow(SignInFlow::Step step);
    // A read of the keyring is under way for beginSignIn(); a second asker waits for it.
    bool m_readingForSignIn = false;
    void setKeyringWait(KeyringWait wait);
    // Tells the keyring slow once the patience is out and the first read has not ended.
    static QCoro::Task<void> noteSlowKeyring(std::weak_ptr<AccountSession> weakSelf,
                                             CancellationToken answered);
    std::shared_ptr<TokenBroker> makeBroker(QString secret, std::optional<AccessGrant> grant);
    void handle(const TokenBroker::Event& event);
    QString registrationName() const;
    // Stores a new random device id; a failed write leaves the old one.
    void replaceDeviceID();

    std::optional<QString> m_email;
    KeyringWait m_keyringWait = KeyringWait::none;
    // The keyring was asked at least once.
    bool m_keyringAsked = false;
    bool m_isSignedIn = false;
    bool m_sessionExpired = false;
    std::shared_ptr<SignInFlow> m_signInFlow;
    QString m_signInEmail;
    bool m_googleEnabled = false;
    VantoraAPIClient m_api;
    SupabaseAuthClient m_auth;
    std::shared_ptr<SecretStore> m_store;
    ModelContext* m_apps = nullptr;
    std::shared_ptr<TokenBroker> m_broker;
    // Counts the brokers made, so that events of a replaced broker are told apart.
    quint64 m_brokerGeneration = 0;
    std::function<QString()> m_computerName;
};

} // namespace vantora
