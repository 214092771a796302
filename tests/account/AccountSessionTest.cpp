/*
 * Drives AccountSession through sign-in, registration, token renewal, expiry, sign-out and
 * recovery from a keyring that answers late. A fake HTTP server supplies the answers and logs the
 * requests, a manual clock fixes the present, and memory stores or a scripted keyring hold the
 * secrets. The fixture installs the clock before a session is made; makeSession() builds one over
 * the current store, and signIn() takes it through registration and then clears the log, so later
 * request counts cover the step under test. What a session has stored outlives it, so tests that
 * loop over cases usually replace the store, the session or both for each case.
 */
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include "account/AccountSession.h"
#include "account/SignInFlow.h"
#include "account/VantoraAPIError.h"
#include "platform/Keychain.h"
#include "model/KeychainStore.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestStrings.h"
#include "support/WaitUntil.h"
#include "AccountTestSupport.h"

namespace vantora {
namespace {

using test::accountNow;
using test::FakeAnswer;
using test::FakeHttpServer;
using test::runTask;

const QString kDevices = QStringLiteral("/api/v1/devices");
const QString kToken = QStringLiteral("/api/v1/token");
const QString kSettings = QStringLiteral("/auth/v1/settings");
// These three names must match the ones AccountSession uses: the tests put and read items under
// them directly, while storeOverLateKeyring() asks the session for its own.
const QString kSecretKey = QStringLiteral("vantora-device-secret");
const QString kEmailKey = QStringLiteral("vantora-account-email");
const QString kDeviceKey = QStringLiteral("vantora-device-id");
const QString kDeviceId = QStringLiteral("4f0c2a1e-9b7d-4c3a-8e21-5d6f7a8b9c0d");

// Builds the body of a registration or token answer. A null secret leaves the field out, while ""
// sends it empty; the registration test needs both forms.
QByteArray grantJson(const char* token, double expiresAt, const char* secret = nullptr) {
    // Format 'f' with no decimals writes the time as whole seconds; the default format could
    // switch to an exponent and lose digits. The closing brace is added at the end so that the
    // secret can still be appended.
    QByteArray body = QStringLiteral(R"({"accessToken":"%1","expiresAt":%2)")
                          .arg(QLatin1String(token))
                          .arg(expiresAt, 0, 'f', 0)
                          .toUtf8();
    if (secret) {
        body += QByteArray(R"(,"deviceSecret":")") + secret + "\"";
    }
    return body + "}";
}

// The result of a sign-in with the account service, ending an hour after the fixture's present.
// Passing std::nullopt gives a session that carries no address.
SupabaseSession backendSession(std::optional<QString> email = QStringLiteral("ann@example.com")) {
    return {"backend-token", "backend-refresh", test::accountNowDate().addSecs(3600),
            std::move(email)};
}

// A store whose writes of one item fail, as a locked keyring's would.
class RefusingStore : public SecretStore {
public:
    std::optional<QString> read(const QString& name) override { return inner.read(name); }
    QCoro::Task<void> write(QString text, QString name) override {
        if (name == refused) {
            // Thrown inside a coroutine, so the error is kept in the task and reaches whoever
            // awaits it rather than the caller of write().
            throw Keychain::KeychainError(Keychain::statusNotAvailable);
        }
        inner.put(text, name);
        co_return;
    }
    void remove(const QString& name) override { inner.remove(name); }

    MemoryStore inner;
    // Can be changed between attempts, so one store can refuse first the secret and then the
    // address.
    QString refused;
};

// A keyring whose service comes up only after the program started.
struct LateKeyring {
    // The test and the store's reader share one keyring through a shared_ptr, so setting this
    // brings the service up for a store that already exists.
    bool up = false;
    QHash<QString, QString> items;
};

// The parameters are taken by value because a coroutine can outlive its caller's arguments. A
// keyring that is down answers "unavailable", not "absent": the first means nothing is known, the
// second that there is no such item.
QCoro::Task<SecretReadResult> readLate(std::shared_ptr<LateKeyring> keyring, QString name) {
    if (!keyring->up) {
        co_return SecretReadResult{SecretReadResult::State::unavailable, QString()};
    }
    const auto found = keyring->items.constFind(name);
    if (found == keyring->items.constEnd()) {
        co_return SecretReadResult{SecretReadResult::State::absent, QString()};
    }
    co_return SecretReadResult{SecretReadResult::State::found, *found};
}

// The store of the program's own keyring as it is made while that keyring is still down.
std::shared_ptr<KeychainStore> storeOverLateKeyring(std::shared_ptr<LateKeyring> keyring) {
    // Each item starts as unavailable rather than absent, so the store begins without knowing
    // whether anyone is signed in.
    QHash<QString, SecretReadResult> atStart;
    for (const QString& name : {AccountSession::deviceSecretKey(), AccountSession::accountEmailKey(),
                                AccountSession::deviceIdKey()}) {
        atStart.insert(name, {SecretReadResult::State::unavailable, QString()});
    }
    // The reader holds its own reference to the keyring, which therefore lives as long as the
    // store.
    return std::make_shared<KeychainStore>(
        atStart, [keyring](QString name) { return readLate(keyring, std::move(name)); });
}

class AccountSessionTest : public ::testing::Test {
protected:
    AccountSessionTest()
        : clock(test::accountNowDate()) {}

    // Installed before a test body runs, so a session made there reads the fixed time from its
    // first moment.
    void SetUp() override { Clock::setCurrent(&clock); }
    void TearDown() override {
        if (session) {
            // The handlers on the session capture the fixture, so they are cut before the
            // fixture's members go; a late signal would otherwise reach a destroyed counter.
            QObject::disconnect(session.get(), nullptr, nullptr, nullptr);
        }
        // The global pointer refers to a member of this fixture and must not outlive it.
        Clock::setCurrent(nullptr);
    }

    // Replaces the current session with one over the current store. An empty address means the
    // fake server; another one moves the API client alone, and the account service stays on the
    // fake server.
    std::shared_ptr<AccountSession> makeSession(QUrl apiBase = QUrl()) {
        session =
            AccountSession::create(VantoraAPIClient(apiBase.isEmpty() ? server.baseUrl() : apiBase),
                                   SupabaseAuthClient(server.baseUrl(), "key-123",
                                                      QUrl("https://api.example.test/auth/google")),
                                   store);
        // The name is read when the session asks for it, so a test can change it after the session
        // is made.
        session->setComputerNameSource([this] { return computer; });
        QObject::connect(session.get(), &AccountSession::changed, [this] { ++changes; });
        return session;
    }

    // A session signed in through registration, holding a grant that ends at `expiresAt`.
    void signIn(double expiresAt = accountNow + 3600) {
        server.answer("POST", kDevices,
                      FakeAnswer::json(201, grantJson("registered", expiresAt, "secret-9")));
        // An existing session is reused. A test that has swapped the store must reset the session
        // first, or the sign-in would go to the old store.
        if (!session) {
            makeSession();
        }
        runTask(session->completeSignIn(backendSession()));
        // A failed ASSERT leaves this helper but not the test that called it, so the test's own
        // checks still run after it.
        ASSERT_TRUE(session->isSignedIn());
        // Drops the registration request, so a test that counts requests afterwards sees only its
        // own.
        server.clearLog();
    }

    // Lets the broker's posted events reach the session.
    static void settle() {
        // Runs for the full 50 ms of real time, not of the manual clock. Some callers check that
        // nothing happened, and for that there is no condition to wait for.
        QDeadlineTimer deadline(50);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    static QUrl closedServer() { return FakeHttpServer::refusingUrl(); }

    // Members are destroyed in reverse order, so the fixture lets go of the session before the
    // store, the server and the clock it works with.
    ManualClock clock;
    FakeHttpServer server;
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<AccountSession> session;
    QString computer = QStringLiteral("Ann's Mac mini");
    int changes = 0;
};

TEST_F(AccountSessionTest, ResumesAStoredSignInWithoutTheNetwork) {
    struct Case {
        const char* name;
        std::optional<QString> secret;
        std::optional<QString> email;
        bool signedIn;
    };
    // QString() fills the optional with an empty text, so that item is stored with nothing in it;
    // std::nullopt stores no item. An empty secret must count as no sign-in even though an address
    // is there.
    const Case cases[] = {
        {"secret and address", QStringLiteral("secret-1"), QStringLiteral("ann@example.com"), true},
        {"secret only", QStringLiteral("secret-1"), std::nullopt, true},
        {"empty secret", QString(), QStringLiteral("ann@example.com"), false},
        {"nothing stored", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<MemoryStore>();
        if (c.secret) {
            store->put(*c.secret, kSecretKey);
        }
        if (c.email) {
            store->put(*c.email, kEmailKey);
        }
        makeSession();

        EXPECT_EQ(session->isSignedIn(), c.signedIn);
        EXPECT_EQ(session->broker() != nullptr, c.signedIn);
        // A stored address without a usable secret is not shown.
        EXPECT_EQ(session->email(), c.signedIn ? c.email : std::nullopt);
        EXPECT_FALSE(session->sessionExpired());
        const auto auth = session->judgeAuth();
        ASSERT_EQ(auth.has_value(), c.signedIn);
        if (auth) {
            EXPECT_EQ(auth->endpoint, server.url("/api/v1/nolvex"));
            // What is stored is the secret, not an access token, so a resumed session starts
            // without a grant and has to fetch one when it is first needed.
            EXPECT_FALSE(auth->broker->grant());
        }
    }
    // Checked after all cases: neither resuming nor asking for the authorisation sends a request.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AccountSessionTest, DeviceIdIsKeptWhenItIsAUuidAndReplacedOtherwise) {
    makeSession();
    // A valid id is kept letter for letter. Lowercasing it would make the service see another
    // device.
    const QString upper = kDeviceId.toUpper();
    store->put(upper, kDeviceKey);
    EXPECT_EQ(session->deviceID(), upper);

    // The braced form matters because QUuid parses it: a check that merely parses would keep it,
    // yet it is 38 characters long and not the plain form that the service is sent.
    for (const QString& stored : {QStringLiteral("abc"), QStringLiteral("{%1}").arg(kDeviceId)}) {
        SCOPED_TRACE(stored.toStdString());
        store->put(stored, kDeviceKey);
        const QString made = session->deviceID();
        EXPECT_FALSE(QUuid::fromString(made).isNull());
        EXPECT_EQ(made, made.toLower());
        // 32 hexadecimal digits and 4 hyphens, so without braces.
        EXPECT_EQ(made.size(), 36);
        EXPECT_EQ(store->read(kDeviceKey), made);
        // A second call gives the same id, which shows that the new one was stored and is not made
        // afresh each time.
        EXPECT_EQ(session->deviceID(), made);
    }

    store->remove(kDeviceKey);
    const QString created = session->deviceID();
    EXPECT_EQ(store->read(kDeviceKey), created);
}

TEST_F(AccountSessionTest, SignInRegistersThisMacAndKeepsItsSecret) {
    store->put(kDeviceId, kDeviceKey);
    makeSession();
    // Leaves only the signals of the sign-in itself for the count below.
    changes = 0;

    signIn(accountNow + 3600);

    EXPECT_TRUE(session->isSignedIn());
    EXPECT_EQ(session->email(), "ann@example.com");
    EXPECT_EQ(store->read(kSecretKey), "secret-9");
    EXPECT_EQ(store->read(kEmailKey), "ann@example.com");
    EXPECT_EQ(store->read(kDeviceKey), kDeviceId);
    // email, broker and signed-in each changed once.
    EXPECT_EQ(changes, 3);

    const auto broker = session->broker();
    ASSERT_TRUE(broker);
    EXPECT_EQ(broker->deviceId(), kDeviceId);
    ASSERT_TRUE(broker->grant());
    EXPECT_EQ(broker->grant()->accessToken, "registered");
    // The registration's grant serves the first classifier call without a token request.
    EXPECT_EQ(runTask(session->judgeAuth()->broker->accessToken()), "registered");
    // signIn() cleared the log, so an empty one here shows that the access token came from the
    // grant already held.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AccountSessionTest, RegistrationSendsTheBackendTokenDeviceIdAndComputerName) {
    store->put(kDeviceId, kDeviceKey);
    // The empty name stands for a computer that reports none; the service is then sent "Computer".
    for (const QString& name : {QStringLiteral("Ann's Mac mini"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        computer = name;
        // The store is kept between the two rounds, so the second session starts already signed in
        // from the first round's secret. Completing a sign-in must register again even then.
        makeSession();
        server.clearLog();
        server.answer("POST", kDevices,
                      FakeAnswer::json(201, grantJson("registered", accountNow + 3600, "s")));
        runTask(session->completeSignIn(backendSession()));
        const auto requests = server.requests("POST", kDevices);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].headers.value("Authorization"), "Bearer backend-token");
        const QJsonObject body = requests[0].jsonBody();
        EXPECT_EQ(body.value("deviceId").toString(), kDeviceId);
        EXPECT_EQ(body.value("name").toString(), name.isEmpty() ? QStringLiteral("Computer") : name);
    }
}

// A success status is not enough: without a secret the sign-in could not be renewed or resumed, so
// it is treated as failed. A missing field and an empty one must give the same error.
TEST_F(AccountSessionTest, RegistrationWithoutASecretStoresNothing) {
    makeSession();
    for (const QByteArray& answer :
         {grantJson("registered", accountNow), grantJson("registered", accountNow, "")}) {
        SCOPED_TRACE(answer.toStdString());
        server.answer("POST", kDevices, FakeAnswer::json(201, answer));
        try {
            runTask(session->completeSignIn(backendSession()));
            ADD_FAILURE() << "expected a failure";
        } catch (const VantoraAPIError& error) {
            // The error keeps the status of the answer, 201, although that status alone means
            // success.
            EXPECT_EQ(error, VantoraAPIError::server(201, "missing_device_secret"));
            EXPECT_TRUE(error.message().contains("201"));
        }
        // Neither the session nor the store may keep half a sign-in: the address, too, is absent
        // after the failure.
        EXPECT_FALSE(session->isSignedIn());
        EXPECT_FALSE(session->email());
        EXPECT_FALSE(store->read(kSecretKey));
        EXPECT_FALSE(store->read(kEmailKey));
    }
}

TEST_F(AccountSessionTest, AFailedSecretWriteLeavesTheSessionSignedOut) {
    auto refusing = std::make_shared<RefusingStore>();
    refusing->refused = kSecretKey;
    // Made by hand because the fixture's store is a MemoryStore, which RefusingStore is not. This
    // session is therefore not counted in changes.
    session = AccountSession::create(
        VantoraAPIClient(server.baseUrl()),
        SupabaseAuthClient(server.baseUrl(), "key", QUrl("https://api.example.test/auth/google")),
        refusing);
    server.answer("POST", kDevices,
                  FakeAnswer::json(201, grantJson("registered", accountNow + 3600, "secret-9")));

    // The keyring's own error must reach the caller unchanged, so that the flow can tell it from a
    // failure of the service.
    EXPECT_THROW(runTask(session->completeSignIn(backendSession())), Keychain::KeychainError);
    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(session->broker());
    EXPECT_FALSE(session->email());
    EXPECT_FALSE(refusing->read(kEmailKey));

    // A refused address is no reason to fail the sign-in.
    refusing->refused = kEmailKey;
    runTask(session->completeSignIn(backendSession()));
    EXPECT_TRUE(session->isSignedIn());
    // The address is shown from memory for as long as this session lives, though the store has
    // none.
    EXPECT_EQ(session->email(), "ann@example.com");
    EXPECT_FALSE(refusing->read(kEmailKey));
}

TEST_F(AccountSessionTest, ADeviceConflictRegistersOnceMoreUnderANewId) {
    store->put(kDeviceId, kDeviceKey);
    makeSession();
    // The first registration is refused and the second accepted, so the test passes only if the
    // session tries again by itself within one call.
    server.answerInTurn(
        "POST", kDevices,
        {FakeAnswer::json(409, R"({"error":"device_conflict"})"),
         FakeAnswer::json(201, grantJson("registered", accountNow + 3600, "secret-9"))});

    runTask(session->completeSignIn(backendSession()));

    const auto requests = server.requests("POST", kDevices);
    ASSERT_EQ(requests.size(), 2);
    // The new id has to agree in three places: the request that succeeded, the store, and the
    // broker that later asks for tokens in its name.
    const QString second = requests[1].jsonBody().value("deviceId").toString();
    EXPECT_EQ(requests[0].jsonBody().value("deviceId").toString(), kDeviceId);
    EXPECT_NE(second, kDeviceId);
    EXPECT_EQ(store->read(kDeviceKey), second);
    EXPECT_EQ(session->broker()->deviceId(), second);
    EXPECT_TRUE(session->isSignedIn());
}

TEST_F(AccountSessionTest, ASecondConflictReachesTheFlowAndKeepsTheNewId) {
    store->put(kDeviceId, kDeviceKey);
    makeSession();
    // The same refusal answers both attempts, which shows that the session stops after one repeat
    // instead of looping.
    server.answer("POST", kDevices, FakeAnswer::json(409, R"({"error":"device_conflict"})"));

    try {
        runTask(session->completeSignIn(backendSession()));
        FAIL() << "expected a failure";
    } catch (const VantoraAPIError& error) {
        EXPECT_EQ(error.message(),
                  "This computer is signed in to another Vantora account. Sign out there first.");
    }
    EXPECT_EQ(server.requests("POST", kDevices).size(), 2);
    // The replaced id stays although the sign-in failed, and it is the one the second request
    // carried; the next attempt starts from it.
    const auto stored = store->read(kDeviceKey);
    ASSERT_TRUE(stored);
    EXPECT_NE(*stored, kDeviceId);
    EXPECT_EQ(server.requests("POST", kDevices)[1].jsonBody().value("deviceId").toString(),
              *stored);
    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(store->read(kSecretKey));

    // Other failures of the first attempt are not retried.
    server.clearLog();
    server.answer("POST", kDevices, FakeAnswer::json(500, R"({"error":"boom"})"));
    EXPECT_THROW(runTask(session->completeSignIn(backendSession())), VantoraAPIError);
    // Only a device conflict earns a second attempt; a 500 ends the sign-in after one request.
    EXPECT_EQ(server.requests("POST", kDevices).size(), 1);
}

TEST_F(AccountSessionTest, TheAccountAddressComesFromTheSessionOrWhatWasTyped) {
    struct Case {
        const char* name;
        std::optional<QString> sessionEmail;
        QString typed;
        std::optional<QString> shown;
    };
    // The address in the account service's session wins over the typed one, which serves only when
    // the session has none. An empty typed text gives no address at all, not an empty one.
    const Case cases[] = {
        {"session", QStringLiteral("ann@example.com"), QStringLiteral("typed@example.com"),
         QStringLiteral("ann@example.com")},
        {"typed", std::nullopt, QStringLiteral("typed@example.com"),
         QStringLiteral("typed@example.com")},
        {"neither", std::nullopt, QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<MemoryStore>();
        makeSession();
        session->setSignInEmail(c.typed);
        server.answer("POST", kDevices,
                      FakeAnswer::json(201, grantJson("registered", accountNow + 3600, "s")));
        runTask(session->completeSignIn(backendSession(c.sessionEmail)));
        EXPECT_EQ(session->email(), c.shown);
        // What is stored must equal what is shown, or the address would change when the next
        // session resumes.
        EXPECT_EQ(store->read(kEmailKey), c.shown);
    }
}

TEST_F(AccountSessionTest, SignOutTellsTheServiceWithATokenThatLastsLongEnough) {
    struct Case {
        double secondsLeft;
        bool renews;
        const char* bearer;
    };
    // The boundary lies at 120 seconds: with 121 left the token at hand is used, with exactly 120
    // it is renewed first, as is one that ran out 10 seconds ago.
    const Case cases[] = {
        {121, false, "Bearer registered"},
        {120, true, "Bearer renewed"},
        {-10, true, "Bearer renewed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        store = std::make_shared<MemoryStore>();
        store->put(kDeviceId, kDeviceKey);
        // signIn() makes a session only when there is none, so the old one is dropped to get one
        // over the new store.
        session.reset();
        signIn(accountNow + c.secondsLeft);
        server.answer("POST", kToken,
                      FakeAnswer::json(200, grantJson("renewed", accountNow + 600)));
        server.answer("DELETE", "/api/v1/devices/" + kDeviceId, FakeAnswer::text(204, ""));

        runTask(session->signOut());

        const auto tokenRequests = server.requests("POST", kToken);
        EXPECT_EQ(tokenRequests.size(), c.renews ? 1 : 0);
        if (c.renews) {
            // The renewal must present the secret handed out at registration, which is why
            // sign-out cannot delete it before the service has been told.
            EXPECT_EQ(tokenRequests[0].jsonBody().value("deviceSecret").toString(), "secret-9");
        }
        const auto deletes = server.requests("DELETE", "/api/v1/devices/" + kDeviceId);
        ASSERT_EQ(deletes.size(), 1);
        EXPECT_EQ(deletes[0].headers.value("Authorization"), c.bearer);
        EXPECT_FALSE(session->isSignedIn());
        EXPECT_FALSE(session->broker());
        EXPECT_FALSE(session->email());
        EXPECT_FALSE(store->read(kSecretKey));
        EXPECT_FALSE(store->read(kEmailKey));
        // The device id is the one item that survives a sign-out, so that the same computer does
        // not turn up as a new device later.
        EXPECT_EQ(store->read(kDeviceKey), kDeviceId);
    }
}

TEST_F(AccountSessionTest, SignOutEndsSignedOutWhateverTheServiceDoes) {
    struct Case {
        const char* name;
        bool offline;
        FakeAnswer tokenAnswer;
        bool deleteSent;
    };
    // Each session here is resumed from the store and so has no grant. Sign-out must first fetch a
    // token, and if that fails there is nothing to authorise the removal with, so no DELETE is
    // sent. In the last case the token arrives but the removal is answered 404.
    const Case cases[] = {
        {"no network", true, FakeAnswer::json(200, "{}"), false},
        {"revoked secret", false, FakeAnswer::json(401, R"({"error":"device_revoked"})"), false},
        {"server fault", false, FakeAnswer::json(500, "{}"), false},
        {"removal refused", false, FakeAnswer::json(200, grantJson("renewed", accountNow + 600)),
         true},
    };
    server.answer("DELETE", "/api/v1/devices/" + kDeviceId, FakeAnswer::json(404, "{}"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<MemoryStore>();
        store->put(kDeviceId, kDeviceKey);
        store->put("secret-1", kSecretKey);
        store->put("ann@example.com", kEmailKey);
        server.clearLog();
        server.answer("POST", kToken, c.tokenAnswer);
        // The closed address refuses connections, which plays the part of a missing network; the
        // stored secret still makes the session signed in.
        makeSession(c.offline ? closedServer() : QUrl());
        ASSERT_TRUE(session->isSignedIn());

        runTask(session->signOut());
        // A refused secret is also reported through the broker's posted events. Waiting for them
        // shows that they do not turn a chosen sign-out into an expired session.
        settle();

        EXPECT_EQ(server.requests("DELETE", "/api/v1/devices/" + kDeviceId).size(),
                  c.deleteSent ? 1 : 0);
        EXPECT_FALSE(session->isSignedIn());
        // The user asked to leave, so no notice about an ended session may appear, even when the
        // service had already revoked the secret.
        EXPECT_FALSE(session->sessionExpired());
        EXPECT_FALSE(session->email());
        EXPECT_FALSE(store->read(kSecretKey));
        EXPECT_FALSE(store->read(kEmailKey));
        EXPECT_EQ(store->read(kDeviceKey), kDeviceId);
    }

    // The next sign-in registers the same Mac again.
    session.reset();
    // A new session over the last case's store, which still holds the device id, so the
    // registration runs under that same id.
    signIn();
    EXPECT_EQ(session->broker()->deviceId(), kDeviceId);
}

TEST_F(AccountSessionTest, ARefusedSecretExpiresTheSession) {
    store->put("secret-1", kSecretKey);
    store->put("ann@example.com", kEmailKey);
    store->put(kDeviceId, kDeviceKey);
    makeSession();
    // The session is resumed without a grant, so the refresh below has to ask for a token and
    // meets this refusal.
    server.answer("POST", kToken, FakeAnswer::json(401, R"({"error":"invalid_device"})"));

    runTask(session->refreshTokenIfNeeded());
    settle();

    EXPECT_FALSE(session->isSignedIn());
    // This flag is what sets an expiry apart from a sign-out; the stored secret and address go in
    // both cases, and the device id stays.
    EXPECT_TRUE(session->sessionExpired());
    EXPECT_FALSE(session->broker());
    EXPECT_FALSE(session->email());
    EXPECT_FALSE(store->read(kSecretKey));
    EXPECT_FALSE(store->read(kEmailKey));
    EXPECT_EQ(store->read(kDeviceKey), kDeviceId);

    // Expiring again while signed out changes nothing; a sign-in clears the notice.
    changes = 0;
    // Expiring is safe to repeat: the second call sends no change signal, so the screens are not
    // redrawn for nothing.
    session->expireSession();
    EXPECT_EQ(changes, 0);
    signIn();
    EXPECT_FALSE(session->sessionExpired());
}

TEST_F(AccountSessionTest, ExpiringWhileSignedOutLeavesNoNotice) {
    makeSession();
    session->expireSession();
    // Nobody was signed in, so there is no ended session to tell the user about.
    EXPECT_FALSE(session->sessionExpired());
}

TEST_F(AccountSessionTest, AReplacedBrokerNoLongerSpeaksForTheAccount) {
    store->put(kDeviceId, kDeviceKey);
    signIn();
    // An analysis still holds the first sign-in's authorisation.
    const auto oldAuth = session->judgeAuth();
    // The first grant has an hour left, so this sign-out sends the removal without asking for a
    // token, and no token answer is needed yet.
    server.answer("DELETE", "/api/v1/devices/" + kDeviceId, FakeAnswer::text(204, ""));
    runTask(session->signOut());
    signIn();

    server.answer("POST", kToken, FakeAnswer::json(401, R"({"error":"device_revoked"})"));
    // The caller that still holds the old broker gets the error. The session must not act on it,
    // although the second sign-in uses the same device id.
    EXPECT_THROW(runTask(oldAuth->broker->refresh()), VantoraAPIError);
    settle();

    EXPECT_TRUE(session->isSignedIn());
    EXPECT_FALSE(session->sessionExpired());
    // The secret of the second sign-in must survive; had the old broker's refusal been obeyed, it
    // would have been deleted.
    EXPECT_EQ(store->read(kSecretKey), "secret-9");
}

TEST_F(AccountSessionTest, RefreshRenewsOnlyAGrantAboutToRunOut) {
    struct Case {
        double secondsLeft;
        int tokenRequests;
    };
    // The same 120-second boundary as at sign-out, here for the renewal that runs on its own: 121
    // seconds left sends nothing, 120 and 0 send one request each.
    const Case cases[] = {{121, 0}, {120, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        store = std::make_shared<MemoryStore>();
        session.reset();
        signIn(accountNow + c.secondsLeft);
        server.answer("POST", kToken,
                      FakeAnswer::json(200, grantJson("renewed", accountNow + 900)));

        runTask(session->refreshTokenIfNeeded());

        EXPECT_EQ(server.requests("POST", kToken).size(), c.tokenRequests);
        EXPECT_EQ(session->broker()->grant()->accessToken,
                  c.tokenRequests ? "renewed" : "registered");
    }

    // A failed renewal that does not refuse the secret changes nothing.
    server.answer("POST", kToken, FakeAnswer::json(503, "{}"));
    store = std::make_shared<MemoryStore>();
    session.reset();
    // A grant that ends at the present moment forces a renewal, which then meets the 503. A fault
    // of the service says nothing about the secret, so the user stays signed in.
    signIn(accountNow);
    runTask(session->refreshTokenIfNeeded());
    settle();
    EXPECT_TRUE(session->isSignedIn());
    EXPECT_FALSE(session->sessionExpired());

    // Signed out there is nothing to renew.
    runTask(session->signOut());
    // Cleared after the sign-out, because with the expired grant the sign-out itself asks for a
    // token and would spoil the count.
    server.clearLog();
    runTask(session->refreshTokenIfNeeded());
    EXPECT_TRUE(server.requests("POST", kToken).isEmpty());
}

TEST_F(AccountSessionTest, GoogleIsOfferedWhenTheBackendTurnsItOn) {
    makeSession();
    server.answer("GET", kSettings, FakeAnswer::json(200, R"({"external":{"google":true}})"));
    runTask(session->checkGoogleSignIn());
    EXPECT_TRUE(session->googleEnabled());

    // An unreachable backend keeps the last answer.
    const QUrl gone = closedServer();
    auto offline = AccountSession::create(
        VantoraAPIClient(gone), SupabaseAuthClient(gone, "key", QUrl("https://x.test/auth/google")),
        store);
    runTask(offline->checkGoogleSignIn());
    // This session has had no answer yet, so what it keeps is the initial "off".
    EXPECT_FALSE(offline->googleEnabled());

    // The flag follows the newest answer in both directions, so Google sign-in can be withdrawn
    // while the program runs.
    server.answer("GET", kSettings, FakeAnswer::json(200, R"({"external":{"google":false}})"));
    runTask(session->checkGoogleSignIn());
    EXPECT_FALSE(session->googleEnabled());
}

// A build without the publishable key would be refused by the account service: its start, which
// asks whether Google sign-in is on from the window and from the sign-in panel, sends nothing.
TEST_F(AccountSessionTest, AKeylessStartAsksTheAccountServiceNothing) {
    // The server would say yes, so an "off" at the end cannot come from its answer.
    server.answer("GET", kSettings, FakeAnswer::json(200, R"({"external":{"google":true}})"));
    // A key made of blanks counts as no key, just like an empty one.
    auto keyless = AccountSession::create(
        VantoraAPIClient(server.baseUrl()),
        SupabaseAuthClient(server.baseUrl(), "  ", QUrl("https://x.test/auth/google")), store);
    runTask(keyless->readStoredSignInAgain());
    for (int asked = 0; asked < 3; ++asked) {
        runTask(keyless->checkGoogleSignIn());
    }
    EXPECT_FALSE(keyless->googleEnabled());
    // The message after << is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().first().path.toStdString();
}

TEST_F(AccountSessionTest, AKeyringThatWasDownAtTheStartGivesItsSignInBack) {
    server.answer("POST", kToken, FakeAnswer::json(200, grantJson("renewed", accountNow + 900)));
    // The two checks that ask the keyring again: the one at start-up, and a sign-in asked for.
    const std::function<void()> checks[] = {
        [this] { runTask(session->refreshTokenIfNeeded()); },
        [this] {
            session->beginSignIn(SignInFlow::Step::Welcome);
            ASSERT_TRUE(test::waitUntil([this] { return session->isSignedIn(); }));
        },
    };
    for (const auto& check : checks) {
        // A fresh keyring and session for each check, since the one before ends signed in.
        const auto keyring = std::make_shared<LateKeyring>();
        session = AccountSession::create(VantoraAPIClient(server.baseUrl()),
                                         SupabaseAuthClient(server.baseUrl(), "key-123",
                                                            QUrl("https://x.test/auth/google")),
                                         storeOverLateKeyring(keyring));
        EXPECT_FALSE(session->isSignedIn());

        // Still down: the user stays signed out and may sign in. Its answer, though it is that
        // the keyring cannot be asked, ends the wait the screens show.
        session->beginSignIn(SignInFlow::Step::Welcome);
        // The flow does not open at once: the session asks the keyring again first, and the panel
        // appears when that answer turns out to be no help.
        ASSERT_TRUE(test::waitUntil([this] { return session->signInFlow() != nullptr; }));
        EXPECT_FALSE(session->isSignedIn());
        EXPECT_EQ(session->keyringWait(), AccountSession::KeyringWait::none);
        // Closed here because an open flow would make the second beginSignIn() do nothing, as only
        // one runs at a time.
        session->setSignInFlow(nullptr);

        keyring->up = true;
        keyring->items = {
            {kSecretKey, "secret-1"}, {kEmailKey, "ann@example.com"}, {kDeviceKey, kDeviceId}};
        // Reading again once the keyring is up is not waited for on screen: the window that
        // invites a sign-in keeps doing so until the sign-in comes back.
        bool waitedAgain = false;
        const auto watch = QObject::connect(session.get(), &AccountSession::changed, [&] {
            // Remembers a wait that shows up in any signal and ends again before the check
            // returns; testing the state afterwards would miss it.
            waitedAgain = waitedAgain || session->keyringWait() != AccountSession::KeyringWait::none;
        });
        check();
        // The handler refers to a local of this round, while the session lives on past it.
        QObject::disconnect(watch);
        EXPECT_FALSE(waitedAgain);
        EXPECT_TRUE(session->isSignedIn());
        EXPECT_EQ(session->email(), QStringLiteral("ann@example.com"));
        // The stored sign-in came back, so no panel may open, even in the check that asked for a
        // sign-in.
        EXPECT_EQ(session->signInFlow(), nullptr);
        session->setSignInFlow(nullptr);
    }
}

// The program holds the keyring's first read until its first window is painted; meanwhile the
// session says it is reading, so that the window never invites a sign-in the keyring may hold.
TEST_F(AccountSessionTest, AHeldKeyringReadCountsAsUnderWayUntilReleased) {
    server.answer("POST", kToken, FakeAnswer::json(200, grantJson("renewed", accountNow + 900)));
    const auto keyring = std::make_shared<LateKeyring>();
    keyring->up = true;
    keyring->items = {
        {kSecretKey, "secret-1"}, {kEmailKey, "ann@example.com"}, {kDeviceKey, kDeviceId}};
    const std::shared_ptr<KeychainStore> store = storeOverLateKeyring(keyring);
    // Holds the reads although the keyring is up, so the wait seen below comes from the hold and
    // not from a missing service.
    store->hold();
    session = AccountSession::create(VantoraAPIClient(server.baseUrl()),
                                     SupabaseAuthClient(server.baseUrl(), "key-123",
                                                        QUrl("https://x.test/auth/google")),
                                     store);
    // A QCoro task starts running when it is called and stops at its first wait, so the read is
    // under way here though nobody awaits it yet.
    QCoro::Task<void> reading = session->readStoredSignInAgain();
    QCoreApplication::processEvents();
    // Signed out and still reading must be told apart from signed out and sure of it; the window
    // may invite a sign-in only in the second state.
    EXPECT_EQ(session->keyringWait(), AccountSession::KeyringWait::reading);
    EXPECT_FALSE(session->isSignedIn());

    store->release();
    // The task is moved because it cannot be copied; it finishes now that the reads are let go.
    runTask(std::move(reading));
    EXPECT_TRUE(session->isSignedIn());
    EXPECT_EQ(session->email(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(session->keyringWait(), AccountSession::KeyringWait::none);
}

// The first window waits for the keyring's answer, so that answer comes once whether someone is
// signed in is known: after the secret alone when there is none, after the secret, the address
// and the device id when there is one; the other items are asked after it, and a device id kept
// there is never replaced by a new one.
TEST_F(AccountSessionTest, TheScreensWaitOnlyForTheItemsThatTellWhoIsSignedIn) {
    server.answer("POST", kToken, FakeAnswer::json(200, grantJson("renewed", accountNow + 900)));
    // An item that has nothing to do with the sign-in, so the test can see whether the screens are
    // kept waiting for it.
    const QString otherKey = QStringLiteral("other-item");
    const struct {
        const char* name;
        QHash<QString, QString> items;
        // Names and order both count: the secret comes first, and without one the address and the
        // device id are not worth waiting for.
        QStringList askedBeforeTheAnswer;
    } cases[] = {
        {"signed out", {{kDeviceKey, kDeviceId}, {otherKey, "x"}}, {kSecretKey}},
        {"signed in",
         {{kSecretKey, "secret-1"}, {kEmailKey, "ann@example.com"}, {kDeviceKey, kDeviceId}, {otherKey, "x"}},
         {kSecretKey, kEmailKey, kDeviceKey}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto keyring = std::make_shared<LateKeyring>();
        keyring->up = true;
        keyring->items = c.items;
        QHash<QString, SecretReadResult> atStart;
        for (const QString& name : {kSecretKey, kEmailKey, kDeviceKey, otherKey}) {
            atStart.insert(name, {SecretReadResult::State::unavailable, QString()});
        }
        auto asked = std::make_shared<QStringList>();
        const auto store = std::make_shared<KeychainStore>(atStart, [keyring, asked](QString name) {
            // Notes the name before answering, so the list holds the items in the order they were
            // asked for.
            asked->append(name);
            return readLate(keyring, std::move(name));
        });
        session = AccountSession::create(VantoraAPIClient(server.baseUrl()),
                                         SupabaseAuthClient(server.baseUrl(), "key-123",
                                                            QUrl("https://x.test/auth/google")),
                                         store);
        QStringList askedAtTheAnswer;
        bool answered = false;
        const auto watch = QObject::connect(session.get(), &AccountSession::changed, [&] {
            // Takes a copy at the first signal that the wait is over. The list goes on growing as
            // the remaining items are read, so comparing it at the end would prove nothing about
            // the wait.
            if (!answered && session->keyringWait() == AccountSession::KeyringWait::none) {
                answered = true;
                askedAtTheAnswer = *asked;
            }
        });
        QCoro::Task<void> reading = session->readStoredSignInAgain();
        runTask(std::move(reading));
        // Lets the remaining items be read, so that the checks below see the finished state.
        runTask(store->readAgain());
        QObject::disconnect(watch);
        EXPECT_TRUE(answered);
        EXPECT_EQ(askedAtTheAnswer, c.askedBeforeTheAnswer);
        EXPECT_EQ(store->readItem(otherKey).state, SecretReadResult::State::found);
        // In the signed-out case the device id is read after the answer, and the id kept in the
        // keyring must still be the one in use.
        EXPECT_EQ(store->read(kDeviceKey), kDeviceId);
        EXPECT_EQ(session->isSignedIn(), c.items.contains(kSecretKey));
        session.reset();
    }
}

TEST_F(AccountSessionTest, BeginSignInOpensOneFlowAtATime) {
    makeSession();
    session->setSignInEmail("typed@example.com");
    changes = 0;

    session->beginSignIn(SignInFlow::Step::Welcome);
    const auto flow = session->signInFlow();
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->step(), SignInFlow::Step::Welcome);
    EXPECT_TRUE(flow->forward());
    // The address typed earlier is carried into the new flow.
    EXPECT_EQ(flow->email(), "typed@example.com");
    EXPECT_EQ(flow->account().get(), session.get());
    EXPECT_EQ(changes, 1);

    flow->go(SignInFlow::Step::Email);
    session->beginSignIn(SignInFlow::Step::Welcome);
    // The second request returns to the running flow and leaves its step alone, so a user who is
    // typing an address is not thrown back to the welcome step. No signal is sent, as nothing
    // changed.
    EXPECT_EQ(session->signInFlow(), flow);
    EXPECT_EQ(flow->step(), SignInFlow::Step::Email);
    EXPECT_EQ(changes, 1);

    session->setSignInFlow(nullptr);
    EXPECT_FALSE(session->signInFlow());
    // Opening and closing send one signal each.
    EXPECT_EQ(changes, 2);
}

} // namespace
// Whether the set-up steps follow a sign-in is read from the store each time it is asked, so an
// app added while a sign-in runs counts.
TEST_F(AccountSessionTest, TheSetUpStepsFollowASignInOnlyWhileNoAppIsTracked) {
    makeSession();
    EXPECT_FALSE(session->hasApps()) << "a session told of no store has no apps";

    const auto container = ModelContainer::inMemory(Schema::current());
    // The same session as before but given a data context, which is what hasApps() reads;
    // makeSession() passes none.
    session = AccountSession::create(VantoraAPIClient(server.baseUrl()),
                                     SupabaseAuthClient(server.baseUrl(), "key-123",
                                                        QUrl("https://x.test/auth/google")),
                                     store, &container->mainContext());
    EXPECT_FALSE(session->hasApps());
    // Inserted after the session was made and without an explicit save; the same session must
    // still see it at the next question.
    container->mainContext().insert(std::make_shared<TrackedApp>(
        "1", "Lumen", "Telmar Works", "us", QString(), QString(), QString(), std::nullopt));
    EXPECT_TRUE(session->hasApps());
}

} // namespace vantora
