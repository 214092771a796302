#include "account/AccountSession.h"

#include <QUuid>

#include "account/VantoraAPIError.h"
#include "model/KeychainStore.h"
#include "model/SecretStore.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/ComputerName.h"
#include "platform/FileWriting.h"
#include "platform/JsonDecode.h"
#include "platform/RecordText.h"
#include "platform/ScopeExit.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

namespace {

bool isUuidText(const QString& text) {
    try {
        decodeUuidText(text, AccountSession::deviceIdKey());
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

QString newDeviceIdText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace

std::shared_ptr<AccountSession> AccountSession::create(VantoraAPIClient api,
                                                       SupabaseAuthClient auth,
                                                       std::shared_ptr<SecretStore> store,
                                                       ModelContext* apps) {
    if (!store) {
        store = std::make_shared<KeychainStore>(
            QStringList{deviceSecretKey(), accountEmailKey(), deviceIdKey()});
    }
    auto session = std::make_shared<AccountSession>(CreationKey{}, std::move(api), std::move(auth),
                                                    std::move(store), apps);
    // The broker's events reach the session through a weak reference, which exists only now.
    session->resumeStoredSignIn();
    return session;
}

AccountSession::AccountSession(CreationKey, VantoraAPIClient api, SupabaseAuthClient auth,
                               std::shared_ptr<SecretStore> store, ModelContext* apps)
    : m_api(std::move(api))
    , m_auth(std::move(auth))
    , m_store(std::move(store))
    , m_apps(apps)
    , m_computerName(computerName) {}

AccountSession::~AccountSession() = default;

void AccountSession::setEmail(const std::optional<QString>& email) {
    setIfChanged(m_email, email);
}

void AccountSession::setKeyringWait(KeyringWait wait) {
    setIfChanged(m_keyringWait, wait);
}

void AccountSession::setIsSignedIn(bool signedIn) {
    setIfChanged(m_isSignedIn, signedIn);
}

void AccountSession::setSessionExpired(bool expired) {
    setIfChanged(m_sessionExpired, expired);
}

void AccountSession::setSignInFlow(std::shared_ptr<SignInFlow> flow) {
    setIfChanged(m_signInFlow, flow);
}

void AccountSession::setSignInEmail(const QString& email) {
    setIfChanged(m_signInEmail, email);
}

void AccountSession::setGoogleEnabled(bool enabled) {
    setIfChanged(m_googleEnabled, enabled);
}

void AccountSession::setBroker(std::shared_ptr<TokenBroker> broker) {
    setIfChanged(m_broker, broker);
}

void AccountSession::setComputerNameSource(std::function<QString()> source) {
    m_computerName = std::move(source);
}

void AccountSession::resumeStoredSignIn() {
    const std::optional<QString> secret = m_store->read(deviceSecretKey());
    if (!secret || secret->isEmpty()) {
        return;
    }
    const BatchGuard batch(*this);
    setEmail(m_store->read(accountEmailKey()));
    setIsSignedIn(true);
    setBroker(makeBroker(*secret, std::nullopt));
}

QString AccountSession::deviceID() {
    const std::optional<QString> stored = m_store->read(deviceIdKey());
    if (stored && isUuidText(*stored)) {
        return *stored;
    }
    const QString fresh = newDeviceIdText();
    // A failed save is dropped: the id still serves this registration; the next use makes another.
    fireAndForget(m_store->write(fresh, deviceIdKey()));
    return fresh;
}

void AccountSession::replaceDeviceID() {
    // A failed save is dropped: the next registration then tries the old id again and reports
    // the conflict.
    fireAndForget(m_store->write(newDeviceIdText(), deviceIdKey()));
}

QString AccountSession::registrationName() const {
    const QString name = m_computerName ? m_computerName() : QString();
    return name.isEmpty() ? fallbackComputerName() : name;
}

std::optional<JudgeAuth> AccountSession::judgeAuth() const {
    if (!m_broker) {
        return std::nullopt;
    }
    return JudgeAuth::proxy(m_broker);
}

std::shared_ptr<TokenBroker> AccountSession::makeBroker(QString secret,
                                                        std::optional<AccessGrant> grant) {
    const quint64 generation = ++m_brokerGeneration;
    std::weak_ptr<AccountSession> weakSelf = weak_from_this();
    // The broker calls in the middle of its own work, so the event is handled on a later turn;
    // a broker that has since been replaced (say by signing out and in again while an analysis
    // still holds the old one) no longer speaks for this account.
    auto onEvent = [weakSelf, generation](const TokenBroker::Event& event) {
        postToMain([weakSelf, generation, event] {
            const auto self = weakSelf.lock();
            if (self && self->m_broker && self->m_brokerGeneration == generation) {
                self->handle(event);
            }
        });
    };
    return TokenBroker::create(deviceID(), std::move(secret), m_api, std::move(grant), {},
                               std::move(onEvent));
}

void AccountSession::handle(const TokenBroker::Event& event) {
    if (event.kind == TokenBroker::Event::Kind::SignedOut) {
        expireSession();
    }
}

void AccountSession::beginSignIn(SignInFlow::Step step) {
    if (m_signInFlow || m_readingForSignIn) {
        return;
    }
    if (!m_isSignedIn && storeUnreachable()) {
        fireAndForget(beginSignInAfterReading(shared_from_this(), step));
        return;
    }
    openSignInFlow(step);
}

bool AccountSession::storeUnreachable() const {
    return m_store->readItem(deviceSecretKey()).state == SecretReadResult::State::unavailable;
}

QCoro::Task<void> AccountSession::beginSignInAfterReading(std::shared_ptr<AccountSession> self,
                                                          SignInFlow::Step step) {
    self->m_readingForSignIn = true;
    const ScopeExit done([self] { self->m_readingForSignIn = false; });
    co_await self->readStoredSignInAgain();
    if (!self->m_isSignedIn && !self->m_signInFlow) {
        self->openSignInFlow(step);
    }
}

QCoro::Task<void> AccountSession::readStoredSignInAgain() {
    const auto self = shared_from_this();
    if (m_isSignedIn) {
        co_return;
    }
    // Only the first read is waited for on screen: once the keyring has answered, even that it
    // cannot be asked, the screens show what is known and later reads go on behind them.
    const bool first = !m_keyringAsked && storeUnreachable();
    m_keyringAsked = true;
    const CancellationToken answered;
    if (first) {
        setKeyringWait(KeyringWait::reading);
        fireAndForget(noteSlowKeyring(weak_from_this(), answered));
    }
    bool readable = false;
    try {
        // The screens wait for whether someone is signed in: the secret first, the address and
        // the device id (which the renewals carry) only with one, and the keyring's other items
        // after they have been told.
        const QStringList secret{deviceSecretKey()};
        readable = co_await m_store->readAgain(secret);
        if (readable && m_store->read(deviceSecretKey())) {
            const QStringList withTheSecret{accountEmailKey(), deviceIdKey()};
            co_await m_store->readAgain(withTheSecret);
        }
    } catch (...) {
        // A keyring still out of reach leaves the user signed out, as before the read.
    }
    answered.cancel();
    {
        const BatchGuard batch(*this);
        if (readable && !m_isSignedIn) {
            resumeStoredSignIn();
        }
        if (first) {
            setKeyringWait(KeyringWait::none);
        }
    }
    // A registration that follows takes the kept device id, never one made up while it was unread.
    try {
        const QStringList deviceId{deviceIdKey()};
        co_await m_store->readAgain(deviceId);
    } catch (...) {
        // Out of reach: the id reads as missing, as it did before this read.
    }
}

QCoro::Task<void> AccountSession::noteSlowKeyring(std::weak_ptr<AccountSession> weakSelf,
                                                  CancellationToken answered) {
    try {
        co_await sleepFor(keyringPatienceSeconds, answered);
    } catch (const CancelledError&) {
        co_return;
    }
    if (const auto self = weakSelf.lock(); self && self->m_keyringWait == KeyringWait::reading) {
        self->setKeyringWait(KeyringWait::notAnswering);
    }
}

void AccountSession::openSignInFlow(SignInFlow::Step step) {
    setSignInFlow(SignInFlow::create(shared_from_this(), step, m_signInEmail));
}

bool AccountSession::hasApps() const {
    if (!m_apps) {
        return false;
    }
    FetchDescriptor<TrackedApp> one;
    one.limit = 1;
    return !m_apps->fetch(one).isEmpty();
}

QCoro::Task<void> AccountSession::completeSignIn(SupabaseSession session) {
    const auto self = shared_from_this();
    std::optional<AccessGrant> grant;
    bool conflict = false;
    try {
        grant = co_await m_api.registerDevice(session.accessToken, deviceID(), registrationName());
    } catch (const VantoraAPIError& error) {
        if (error.kind() != VantoraAPIError::Kind::DeviceConflict) {
            throw;
        }
        conflict = true;
    }
    if (conflict) {
        // This id belongs to another account: register afresh under a new one.
        replaceDeviceID();
        grant = co_await m_api.registerDevice(session.accessToken, deviceID(), registrationName());
    }

    // An empty secret could never resume the sign-in, so it counts as none.
    if (!grant->deviceSecret || grant->deviceSecret->isEmpty()) {
        throw VantoraAPIError::server(201, QStringLiteral("missing_device_secret"));
    }
    const QString secret = *grant->deviceSecret;
    co_await m_store->write(secret, deviceSecretKey());

    std::optional<QString> accountEmail = session.email;
    if (!accountEmail && !m_signInEmail.isEmpty()) {
        accountEmail = m_signInEmail;
    }
    if (accountEmail) {
        try {
            co_await m_store->write(*accountEmail, accountEmailKey());
        } catch (...) {
            // The address is shown again after the next sign-in; the account works without it.
        }
        setEmail(accountEmail);
    }
    setBroker(makeBroker(secret, grant));
    setIsSignedIn(true);
    setSessionExpired(false);
}

QCoro::Task<void> AccountSession::signOut() {
    const auto self = shared_from_this();
    if (const std::shared_ptr<TokenBroker> broker = m_broker) {
        std::optional<QString> bearer;
        try {
            bearer = co_await broker->accessToken();
        } catch (...) {
            // Without a token the service is not told; this Mac forgets the sign-in all the same.
        }
        // The id goes into the request path, so only a plain single component is sent.
        const QString deviceId = broker->deviceId();
        if (bearer && isSafePathComponent(deviceId)) {
            try {
                co_await m_api.send("DELETE", QStringLiteral("devices/") + deviceId, *bearer);
            } catch (...) {
                // An unreachable or refusing service must not keep the user signed in here.
            }
        }
    }
    clearStoredAccount();
    setSessionExpired(false);
}

void AccountSession::clearStoredAccount() {
    m_store->remove(deviceSecretKey());
    m_store->remove(accountEmailKey());
    const BatchGuard batch(*this);
    setBroker(nullptr);
    setIsSignedIn(false);
    setEmail(std::nullopt);
}

void AccountSession::expireSession() {
    if (!m_isSignedIn) {
        return;
    }
    clearStoredAccount();
    setSessionExpired(true);
}

QCoro::Task<void> AccountSession::refreshTokenIfNeeded() {
    const auto self = shared_from_this();
    if (!m_isSignedIn && storeUnreachable()) {
        co_await readStoredSignInAgain();
    }
    if (const std::shared_ptr<TokenBroker> broker = m_broker) {
        try {
            // Hands back the current token while it has time left, and renews it otherwise.
            co_await broker->accessToken();
        } catch (...) {
            // Failures reach the user later, through the broker's events and the classifier.
        }
    }
}

QCoro::Task<void> AccountSession::checkGoogleSignIn() {
    const auto self = shared_from_this();
    try {
        const QSet<QString> providers = co_await m_auth.settings();
        setGoogleEnabled(providers.contains(QStringLiteral("google")));
    } catch (...) {
        // Keeps the last answer; the backend is asked again at the next start.
    }
}

} // namespace vantora
