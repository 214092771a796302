#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "connect/ASCError.h"
#include "model/KeychainStore.h"
#include "model/ListingSnapshot.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/FileWriting.h"
#include "platform/Keychain.h"
#include "platform/ManualClock.h"
#include "platform/OwnFileSaves.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "support/FakeHttpServer.h"
#include "support/KeyringProbe.h"
#include "support/Latch.h"
#include "support/PoolHold.h"
#include "support/RunTask.h"
#include "support/TakenAsideNames.h"
#include "support/TestHome.h"
#include "support/TestKeys.h"
#include "support/VirtualTime.h"
#include "support/WaitUntil.h"

#include "support/FakeAppStoreConnect.h"

namespace vantora::test {
namespace {

using Field = ASCSession::Field;
using Setup = ASCSession::ReportSetup;
using SyncState = ASCSession::PerformanceState;

class ASCSessionTest : public ::testing::Test {
protected:
    ASCSessionTest()
        : clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)),
          store(ModelContainer::inMemory(Schema::current())),
          credentials{ASCKeyKind::team, QStringLiteral("issuer-1"), QStringLiteral("KEY1"),
                      makeEcKeyPem().trimmed()} {
        Clock::setCurrent(&clock);
        account.apps({{"9", "Tidewell"}});
        account.listing("9");
        account.requestCreation(201);
        account.requests("9", true);
        account.reports();
    }
    ~ASCSessionTest() override {
        session.reset();
        Clock::setCurrent(nullptr);
    }

    // A session over this test's store, folders and fake, keeping its key in `keys` (this
    // test's memory store when none is given).
    std::unique_ptr<ASCSession> makeSession(std::shared_ptr<SecretStore> keys = nullptr) {
        return std::make_unique<ASCSession>(
            *store, keys ? std::move(keys) : secrets, UserDefaults(TestHome::path() + "/defaults.ini"),
            ASCSession::Options{server.baseUrl(), TestHome::path() + "/reports"});
    }

    template<typename T>
    T run(QCoro::Task<T> task) {
        return runVirtual(clock, std::move(task));
    }

    std::shared_ptr<TrackedApp> track(const QString& appId) {
        auto app = std::make_shared<TrackedApp>(appId, "Tidewell", "Seller", "us", "", "",
                                                "https://example.invalid", std::nullopt);
        store->mainContext().insert(app);
        return app;
    }

    // Connects with this test's key, as a user would.
    void connect() { run(session->connect(credentials)); }

    ManualClock clock;
    FakeHttpServer server;
    FakeAppStoreConnect account{server};
    std::unique_ptr<ModelContainer> store;
    std::shared_ptr<MemoryStore> secrets = std::make_shared<MemoryStore>();
    ASCCredentials credentials;
    std::unique_ptr<ASCSession> session;
};

TEST_F(ASCSessionTest, ConnectsSyncsAndReadsTheSameFiguresAfterARestart) {
    const auto app = track("9");
    session = makeSession();
    EXPECT_FALSE(session->isConnected());
    connect();

    EXPECT_TRUE(session->isConnected());
    ASSERT_EQ(session->apps().size(), 1);
    EXPECT_EQ(session->apps().first().name, "Tidewell");
    ASSERT_TRUE(session->capabilities());
    EXPECT_EQ(session->capabilities()->createsReports, std::optional<bool>(true));
    EXPECT_TRUE(ASCCredentials::load(*secrets) == credentials);

    // The listing: both locales of the live version, and the app's fields taken from it.
    EXPECT_EQ(app->snapshots().size(), 2);
    EXPECT_TRUE(app->ascConnected());
    EXPECT_EQ(app->bundleId(), "com.example.9");
    EXPECT_EQ(app->subtitle(), "Tides 0");
    EXPECT_EQ(app->oneLiner(), "Know the tide.");
    EXPECT_EQ(app->listingSyncedAt(), clock.now());

    // Both requests were live already, so nothing was created and the reports are running.
    EXPECT_EQ(session->reportSetup().value("9"), Setup::of(Setup::Kind::active));
    EXPECT_EQ(app->reportsRequestedAt(), clock.now());
    EXPECT_FALSE(app->reportsCreatedAt());

    EXPECT_EQ(session->performanceState().value("9"), SyncState::of(SyncState::Kind::idle));
    EXPECT_EQ(app->performanceSyncedAt(), clock.now());
    EXPECT_EQ(session->performanceVersion().value("9"), 1);
    const QList<DailyMetric> metrics = session->performance().value("9");
    EXPECT_FALSE(metrics.isEmpty());
    const std::optional<QString> file = session->performanceFileURL("9");
    ASSERT_TRUE(file);
    EXPECT_TRUE(QFile::exists(*file));

    run(session->buildReports("9", PerformancePeriod::week));
    const std::optional<PerformanceReport> report =
        session->cachedReport("9", PerformancePeriod::week);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->total.all.impressions, 150);
    EXPECT_EQ(session->lastReport("9"), report);
    const std::optional<FinanceReport> finance =
        session->financeReport("9", PerformancePeriod::week);
    ASSERT_TRUE(finance);

    // A new run over the same store, keyring and folders has the figures without asking.
    session.reset();
    server.clearLog();
    session = makeSession();
    EXPECT_TRUE(session->isConnected());
    EXPECT_TRUE(session->client());
    EXPECT_EQ(session->capabilities()->createsReports, std::optional<bool>(true));
    run(session->syncPerformance("9", false));
    EXPECT_EQ(session->performance().value("9"), metrics);
    EXPECT_EQ(session->performanceVersion().value("9"), 1);
    run(session->buildReports("9", PerformancePeriod::week));
    EXPECT_EQ(session->cachedReport("9", PerformancePeriod::week), report);
    EXPECT_EQ(session->financeReport("9", PerformancePeriod::week), finance);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ASCSessionTest, AFailedConnectChangesNothing) {
    session = makeSession();
    connect();
    const QList<ASCApp> apps = session->apps();

    ASCCredentials malformed = credentials;
    malformed.privateKeyPEM = "not a key";
    EXPECT_THROW(run(session->connect(malformed)), ASCCredentials::ValidationError);

    ASCCredentials refused = credentials;
    refused.keyID = "KEY2";
    refused.privateKeyPEM = makeEcKeyPem().trimmed();
    server.answer("GET", "/v1/apps", FakeAnswer::json(401, "{}"));
    EXPECT_THROW(run(session->connect(refused)), ASCError);

    EXPECT_TRUE(session->credentials() == credentials);
    EXPECT_TRUE(ASCCredentials::load(*secrets) == credentials);
    EXPECT_EQ(session->apps(), apps);
    EXPECT_FALSE(session->keyRejected());
}

TEST_F(ASCSessionTest, ADisconnectForgetsTheKeyButKeepsTheFigures) {
    const auto app = track("9");
    session = makeSession();
    connect();
    server.answer("GET", "/v1/apps", FakeAnswer::json(401, "{}"));
    run(session->loadApps());
    EXPECT_TRUE(session->keyRejected());
    EXPECT_TRUE(session->appsError());
    EXPECT_EQ(session->apps().size(), 1);

    session->disconnect();
    EXPECT_FALSE(session->isConnected());
    EXPECT_FALSE(session->client());
    EXPECT_FALSE(session->capabilities());
    EXPECT_TRUE(session->apps().isEmpty());
    EXPECT_TRUE(session->reportSetup().isEmpty());
    EXPECT_FALSE(session->keyRejected());
    EXPECT_FALSE(secrets->read(ASCCredentials::keychainItem()));
    EXPECT_FALSE(UserDefaults(TestHome::path() + "/defaults.ini")
                     .contains(ASCCapabilities::defaultsKey()));
    EXPECT_FALSE(app->ascConnected());
    EXPECT_FALSE(store->mainContext().hasChanges());
    // What was built stays: the error text, the figures and the files.
    EXPECT_TRUE(session->appsError());
    EXPECT_FALSE(session->performance().value("9").isEmpty());
    EXPECT_TRUE(QFile::exists(*session->performanceFileURL("9")));
}

// Talks to the real Secret Service on the session bus; scripts/test starts a private one.
TEST_F(ASCSessionTest, KeepsTheKeyInTheSecretServiceUntilADisconnect) {
    if (const QString why = test::whyNoKeyring(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    const QString item = ASCCredentials::keychainItem();
    const SecretReadResult before = Keychain::readItem(item);
    if (before.state == SecretReadResult::State::found) {
        GTEST_SKIP() << "A key is kept in this keyring already; it is left alone.";
    }
    session = makeSession(std::make_shared<KeychainStore>(QStringList{item}));
    connect();
    const std::optional<QString> kept = Keychain::read(item);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(ASCCredentials::fromJson(kept->toUtf8()) == credentials);

    session->disconnect();
    EXPECT_FALSE(Keychain::read(item));
}

// Connects a key and tells when the attempt ended and how.
QCoro::Task<void> connectRecording(ASCSession* session, ASCCredentials key,
                                   std::exception_ptr* failure, bool* done) {
    try {
        co_await session->connect(key);
    } catch (...) {
        *failure = std::current_exception();
    }
    *done = true;
}

// A store whose writes wait until the test lets them finish.
class HeldStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& name) override { return m_inner.read(name); }
    QCoro::Task<void> write(QString text, QString name) override {
        writing = true;
        auto waiting = waitWhile([this] { return !released; }, 0.01);
        co_await std::move(waiting);
        m_inner.put(text, name);
    }
    void remove(const QString& name) override { m_inner.remove(name); }

    bool writing = false;
    bool released = false;

private:
    MemoryStore m_inner;
};

TEST_F(ASCSessionTest, ADisconnectWhileTheKeyIsSavedLeavesNoKeyBehind) {
    auto held = std::make_shared<HeldStore>();
    session = makeSession(held);
    std::exception_ptr failure;
    bool done = false;
    auto task = connectRecording(session.get(), credentials, &failure, &done);
    run(waitWhile([&] { return !held->writing; }, 0.01));
    session->disconnect();
    held->released = true;
    run(waitWhile([&] { return !done; }, 0.01));

    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), CancelledError);
    EXPECT_FALSE(session->isConnected());
    EXPECT_TRUE(session->apps().isEmpty());
    EXPECT_FALSE(held->read(ASCCredentials::keychainItem()));
}

TEST_F(ASCSessionTest, AnOvertakenConnectLeavesTheNewerKeyInTheStore) {
    auto held = std::make_shared<HeldStore>();
    session = makeSession(held);
    std::exception_ptr firstFailure;
    bool firstDone = false;
    auto first = connectRecording(session.get(), credentials, &firstFailure, &firstDone);
    run(waitWhile([&] { return !held->writing; }, 0.01));

    ASCCredentials newer = credentials;
    newer.keyID = "KEY2";
    newer.privateKeyPEM = makeEcKeyPem().trimmed();
    held->released = true;
    std::exception_ptr secondFailure;
    bool secondDone = false;
    auto second = connectRecording(session.get(), newer, &secondFailure, &secondDone);
    run(waitWhile([&] { return !firstDone || !secondDone; }, 0.01));

    ASSERT_TRUE(firstFailure);
    EXPECT_THROW(std::rethrow_exception(firstFailure), CancelledError);
    EXPECT_FALSE(secondFailure);
    EXPECT_TRUE(session->credentials() == newer);
    EXPECT_TRUE(ASCCredentials::load(*held) == newer);
}

TEST_F(ASCSessionTest, StartsFromTheStoredKeyAndTheCachedCapabilities) {
    ASCCredentials broken = credentials;
    broken.privateKeyPEM = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----";
    secrets->put(QString::fromUtf8(broken.toJson()), ASCCredentials::keychainItem());
    UserDefaults(TestHome::path() + "/defaults.ini")
        .setData(ASCCapabilities::defaultsKey(), "{\"readsListings\":true}");
    session = makeSession();
    EXPECT_TRUE(session->isConnected());
    EXPECT_FALSE(session->client());
    EXPECT_EQ(session->capabilities(), (ASCCapabilities{true, std::nullopt}));
    run(session->loadApps());
    EXPECT_FALSE(session->isLoadingApps());
    EXPECT_TRUE(server.requests().isEmpty());

    UserDefaults(TestHome::path() + "/defaults.ini").setData(ASCCapabilities::defaultsKey(), "[");
    secrets->remove(ASCCredentials::keychainItem());
    session = makeSession();
    EXPECT_FALSE(session->isConnected());
    EXPECT_FALSE(session->capabilities());

    // While disconnected the daily refresh unmarks the apps that still belong to an account.
    const auto app = track("9");
    app->setAscConnected(true);
    run(session->refresh());
    EXPECT_FALSE(app->ascConnected());
    EXPECT_FALSE(store->mainContext().hasChanges());
}

// The daily refresh may start before the keyring has been read for the key: it waits for the
// keyring's answer, and only an answer that no key is kept unmarks the connected apps.
TEST_F(ASCSessionTest, TheDailyRefreshJudgesTheConnectionOnlyOnTheKeyringsAnswer) {
    const struct {
        const char* name;
        SecretReadResult::State answer;
        bool connected;
    } cases[] = {
        {"the key is kept", SecretReadResult::State::found, true},
        {"the keyring cannot be asked", SecretReadResult::State::unavailable, true},
        {"no key is kept", SecretReadResult::State::absent, false},
    };
    const QString item = ASCCredentials::keychainItem();
    const QString kept = QString::fromUtf8(credentials.toJson());
    const auto app = track("9");
    for (const auto& keyring : cases) {
        SCOPED_TRACE(keyring.name);
        app->setAscConnected(true);
        int asked = 0;
        const auto reader = [&keyring, &kept, &asked](QString) -> QCoro::Task<SecretReadResult> {
            ++asked;
            co_await sleepFor(0);
            co_return SecretReadResult{keyring.answer, keyring.answer ==
                                                               SecretReadResult::State::found
                                                           ? kept
                                                           : QString()};
        };
        session = makeSession(std::make_shared<KeychainStore>(KeychainStore::unread({item}), reader));
        EXPECT_FALSE(session->isConnected());
        server.clearLog();

        run(session->refresh());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(app->ascConnected(), keyring.connected);
        EXPECT_EQ(session->isConnected(), keyring.answer == SecretReadResult::State::found);
        EXPECT_EQ(!server.requests().isEmpty(), keyring.answer == SecretReadResult::State::found);
    }
}

TEST_F(ASCSessionTest, AnImportFailsWhenTheTrackedAppsCannotBeRead) {
    const QString path = TestHome::path() + "/store.sqlite";
    store = ModelContainer::open(Schema::current(), path);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "damage");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery drop(other);
        ASSERT_TRUE(drop.exec("DROP TABLE TrackedApp"));
        other.close();
    }
    QSqlDatabase::removeDatabase("damage");
    session = makeSession();
    connect();
    try {
        run(session->importApp(session->apps().first(), nullptr));
        ADD_FAILURE() << "imported an app beside tracked apps it could not read";
    } catch (const ASCError& error) {
        ADD_FAILURE() << "the listing read failed: " << error.what();
    } catch (const Error&) {
    }
    EXPECT_FALSE(store->mainContext().hasChanges());
}

TEST_F(ASCSessionTest, WorkThatEndsAfterADisconnectRecordsNothing) {
    const auto app = track("9");
    session = makeSession();
    connect();
    const qsizetype snapshots = app->snapshots().size();
    account.listing("9", 1);
    server.answer("GET", "/v1/apps/9/appStoreVersions", FakeAnswer::json(500, "{}"));

    account.reports(1);
    const QList<DailyMetric> metrics = session->performance().value("9");
    const std::optional<QDateTime> synced = app->performanceSyncedAt();
    clock.advance(60);

    auto refreshing = session->refreshListing("9", true);
    auto syncing = session->syncPerformance("9", true);
    EXPECT_TRUE(session->refreshing().contains("9"));
    session->disconnect();
    run(std::move(refreshing));
    run(std::move(syncing));
    EXPECT_EQ(app->snapshots().size(), snapshots);
    EXPECT_TRUE(session->refreshErrors().isEmpty());
    EXPECT_TRUE(session->refreshing().isEmpty());
    EXPECT_FALSE(session->keyRejected());
    EXPECT_EQ(session->performance().value("9"), metrics);
    EXPECT_EQ(session->performanceState().value("9"), SyncState::of(SyncState::Kind::idle));
    EXPECT_EQ(app->performanceSyncedAt(), synced);
}

// A damaged page elsewhere in the store does not hide an app the session can still read.
TEST_F(ASCSessionTest, AnAppStillReadIsRefreshedAfterTheStoreIsFoundDamaged) {
    const auto app = track("9");
    session = makeSession();
    connect();
    const qsizetype snapshots = app->snapshots().size();
    account.listing("9", 1);
    store->mainContext().markDamaged(QStringLiteral("a page of the store could not be read"));
    run(session->refreshListing("9", true));
    EXPECT_EQ(app->snapshots().size(), snapshots + 1);
}

QCoro::Task<void> importing(ASCSession& session) {
    auto import = session.importApp(ASCApp{"9", "Tidewell", "com.example.9", "en-US"}, nullptr);
    co_await std::move(import);
}

// Windows start the session's tasks without awaiting them, and a closing window's session may go
// first. Each wait below is held until the session is gone; the task then ends touching nothing
// of it (the checked build stops at the first touch), and the store keeps what it held.
TEST_F(ASCSessionTest, EveryTaskThatOutlivesItsSessionTouchesNothing) {
    struct Case {
        const char* name;
        // The request held, or none for the worker pool.
        QByteArray method;
        QString path;
        std::function<QCoro::Task<void>(ASCSession&)> start;
        bool endsCancelled = false;
    };
    const QString versions = "/v1/apps/9/appStoreVersions";
    const QString requests = "/v1/apps/9/analyticsReportRequests";
    const QList<Case> cases{
        {"the app list", "GET", "/v1/apps", [](ASCSession& s) { return s.loadApps(); }},
        {"the daily refresh", "GET", "/v1/apps", [](ASCSession& s) { return s.refresh(); }},
        {"a listing refresh", "GET", versions,
         [](ASCSession& s) { return s.refreshListing("9", true); }},
        {"every listing", "GET", versions,
         [](ASCSession& s) { return s.refreshAllListings(true); }},
        {"an import", "GET", versions, importing, true},
        {"a report set-up", "GET", requests,
         [](ASCSession& s) { return s.setupReports("9", true); }},
        {"a sync's downloads", "GET", requests,
         [](ASCSession& s) { return s.syncPerformance("9", true); }},
        {"a report build", {}, {},
         [](ASCSession& s) { return s.buildReports("9", PerformancePeriod::week); }},
    };
    const auto app = track("9");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        session = makeSession();
        connect();
        const qsizetype snapshots = app->snapshots().size();
        const std::optional<QDateTime> synced = app->performanceSyncedAt();
        clock.advance(3600);
        server.clearLog();
        auto released = std::make_shared<Latch>();
        std::optional<PoolHold> pool;
        if (test.method.isEmpty()) {
            pool.emplace();
        } else {
            server.hold(test.method, test.path, released);
        }
        auto task = test.start(*session);
        if (!test.method.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return !server.requests(test.method, test.path).isEmpty(); }));
        }
        session.reset();
        released->countDown();
        if (pool) {
            pool->release();
        }
        if (test.endsCancelled) {
            EXPECT_THROW(run(std::move(task)), CancelledError);
        } else {
            run(std::move(task));
        }
        server.hold(test.method, test.path, nullptr);
        EXPECT_EQ(app->snapshots().size(), snapshots);
        EXPECT_TRUE(app->ascConnected());
        EXPECT_EQ(app->performanceSyncedAt(), synced);
    }
}

// A stored figures file is read on a worker; a session gone before the reading arrives is left
// alone, and so is the sync that waited for that reading.
TEST_F(ASCSessionTest, AFileReadThatOutlivesItsSessionTouchesNothing) {
    const std::vector<std::function<QCoro::Task<void>(ASCSession&)>> readers{
        [](ASCSession& s) { return s.readPerformanceFile("9"); },
        [](ASCSession& s) { return s.syncPerformance("9", false); },
    };
    const auto app = track("9");
    session = makeSession();
    connect();
    ASSERT_TRUE(QFile::exists(*session->performanceFileURL("9")));
    for (const auto& start : readers) {
        session = makeSession();
        PoolHold hold;
        auto reading = start(*session);
        session.reset();
        hold.release();
        run(std::move(reading));
    }
    EXPECT_TRUE(app->ascConnected());
}

TEST_F(ASCSessionTest, EqualValuesTellNobodyWhileEditsInPlaceAlwaysTell) {
    track("9");
    session = makeSession();
    connect();
    QList<Field> fields;
    QObject::connect(session.get(), &ASCSession::fieldChanged,
                     [&fields](Field field) { fields.append(field); });
    auto told = [&fields](Field field) { return fields.count(field); };

    run(session->loadApps());
    EXPECT_EQ(told(Field::apps), 0);
    EXPECT_EQ(told(Field::appsError), 0);
    EXPECT_EQ(told(Field::isLoadingApps), 2);

    // The same state written again into the map still tells, as does entering and leaving a set.
    run(session->setupReports("9", false));
    run(session->setupReports("9", false));
    EXPECT_EQ(session->reportSetup().value("9"), Setup::of(Setup::Kind::active));
    EXPECT_EQ(told(Field::reportSetup), 2);
    run(session->refreshListing("9", true));
    EXPECT_EQ(told(Field::refreshing), 2);

    // A sync that yields the same rows keeps the version, so built reports stay current.
    run(session->buildReports("9", PerformancePeriod::month));
    run(session->syncPerformance("9", true));
    EXPECT_EQ(session->performanceVersion().value("9"), 1);
    EXPECT_EQ(told(Field::performanceVersion), 0);
    EXPECT_TRUE(session->cachedReport("9", PerformancePeriod::month));
}

TEST_F(ASCSessionTest, RefreshRecordsOnlyLocalesThatChanged) {
    const auto app = track("9");
    session = makeSession();
    connect();
    EXPECT_EQ(app->snapshots().size(), 2);

    clock.advance(21599);
    run(session->refreshListing("9", false));
    EXPECT_EQ(app->listingSyncedAt(), clock.now().addSecs(-21599));
    clock.advance(2);
    run(session->refreshListing("9", false));
    EXPECT_EQ(app->listingSyncedAt(), clock.now());
    EXPECT_EQ(app->snapshots().size(), 2);

    // A new English subtitle records English only; a new state records every locale.
    account.listing("9", 1);
    run(session->refreshListing("9", true));
    EXPECT_EQ(app->snapshots().size(), 3);
    EXPECT_EQ(app->subtitle(), "Tides 1");
    account.listing("9", 1, "READY_FOR_DISTRIBUTION");
    run(session->refreshListing("9", true));
    EXPECT_EQ(app->snapshots().size(), 5);

    server.answer("GET", "/v1/apps/9/appStoreVersions", FakeAnswer::json(401, "{}"));
    run(session->refreshListing("9", true));
    EXPECT_EQ(session->refreshErrors().value("9"), ASCError::unauthorized().what());
    EXPECT_TRUE(session->keyRejected());
}

TEST_F(ASCSessionTest, ImportTracksTheAppOnceAndSetsUpItsReports) {
    session = makeSession();
    connect();
    const ASCApp listed = session->apps().first();
    const std::shared_ptr<TrackedApp> imported = run(session->importApp(listed, nullptr));
    EXPECT_EQ(imported->name(), "Tidewell");
    EXPECT_EQ(imported->seller(), "");
    EXPECT_EQ(imported->storefront(), "us");
    EXPECT_EQ(imported->link(), "https://apps.apple.com/app/id9");
    EXPECT_FALSE(imported->artworkURL());
    EXPECT_TRUE(imported->ascConnected());
    EXPECT_EQ(imported->snapshots().size(), 2);
    run(waitWhile([&] { return session->reportSetup().value("9").kind != Setup::Kind::active; },
                  0.01));

    clock.advance(60);
    const std::shared_ptr<TrackedApp> again = run(session->importApp(listed, nullptr));
    EXPECT_EQ(again, imported);
    EXPECT_EQ(again->lastUsed(), clock.now());
    EXPECT_EQ(store->mainContext().count<TrackedApp>(), 1);

    session->disconnect();
    EXPECT_THROW(run(session->importApp(listed, nullptr)), ASCError);
}

TEST_F(ASCSessionTest, ReportSetUpFollowsTheKeyAndTheDates) {
    const auto app = track("9");
    session = makeSession();
    connect();
    server.clearLog();

    // Filing creates the ongoing request now: requested since now.
    account.requests("9", false);
    run(session->setupReports("9", true));
    EXPECT_EQ(session->reportSetup().value("9"), Setup::requested(clock.now()));
    EXPECT_EQ(app->reportsCreatedAt(), clock.now());

    clock.advance(3600);
    run(session->setupReports("9", false));
    EXPECT_EQ(session->reportSetup().value("9"), Setup::requested(clock.now().addSecs(-3600)));
    clock.advance(172800 - 3600);
    run(session->setupReports("9", false));
    EXPECT_EQ(session->reportSetup().value("9"), Setup::of(Setup::Kind::active));
    EXPECT_EQ(server.requests("POST", "/v1/analyticsReportRequests").size(), 2);

    account.requestCreation(403);
    run(session->setupReports("9", true));
    EXPECT_EQ(session->reportSetup().value("9"), Setup::of(Setup::Kind::needsAdmin));

    server.answer("GET", "/v1/apps/9/analyticsReportRequests", FakeAnswer::json(404, "{}"));
    run(session->setupReports("9", true));
    EXPECT_EQ(session->reportSetup().value("9").kind, Setup::Kind::failed);

    // Capabilities that refuse reports answer at once, without a client.
    session->storeCapabilities(ASCCapabilities{true, false});
    session->disconnect();
    session->storeCapabilities(ASCCapabilities{true, false});
    server.clearLog();
    run(session->setupReports("9", true));
    EXPECT_EQ(session->reportSetup().value("9"), Setup::of(Setup::Kind::needsAdmin));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ASCSessionTest, SyncCountsFailedFilesAndKeepsFiguresOnAFailure) {
    const auto app = track("9");
    session = makeSession();
    account.reports(2);
    connect();
    EXPECT_EQ(session->performanceState().value("9"),
              SyncState::failed("2 report files could not be read. Vantora tries again on the "
                                "next sync."));
    EXPECT_EQ(app->performanceSyncedAt(), clock.now());
    const QList<DailyMetric> metrics = session->performance().value("9");

    // Within six hours an unforced sync does nothing; at six hours it runs.
    account.reports();
    clock.advance(21599);
    run(session->syncPerformance("9", false));
    EXPECT_EQ(session->performance().value("9"), metrics);
    clock.advance(1);
    run(session->syncPerformance("9", false));
    EXPECT_EQ(session->performanceState().value("9"), SyncState::of(SyncState::Kind::idle));
    EXPECT_EQ(session->performanceVersion().value("9"), 2);
    const QList<DailyMetric> complete = session->performance().value("9");

    server.answer("GET", "/v1/apps/9/analyticsReportRequests", FakeAnswer::json(401, "{}"));
    run(session->syncPerformance("9", true));
    EXPECT_EQ(session->performanceState().value("9"),
              SyncState::failed(ASCError::unauthorized().what()));
    EXPECT_TRUE(session->keyRejected());
    EXPECT_EQ(session->performance().value("9"), complete);
}

TEST_F(ASCSessionTest, AnUnreadablePerformanceFileIsMovedAsideBeforeItIsRewritten) {
    track("9");
    session = makeSession();
    const QString file = *session->performanceFileURL("9");
    ASSERT_TRUE(writeFileAtomically(file, "{\"pending\":[]}"));
    session->loadPerformanceFile("9");
    EXPECT_FALSE(session->performance().contains("9"));

    connect();
    const QStringList names = QDir(QFileInfo(file).path()).entryList({"metrics.json*"});
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names[1].startsWith("metrics.json.unreadable-"));
    EXPECT_FALSE(session->performance().value("9").isEmpty());

    EXPECT_FALSE(session->performanceFileURL("../9"));
    EXPECT_FALSE(session->performanceFileURL(".."));
}

TEST_F(ASCSessionTest, AnUnreadablePerformanceFileThatCannotBeSetAsideIsKeptToldAndNotSynced) {
    const auto app = track("9");
    session = makeSession();
    const QString file = *session->performanceFileURL("9");
    ASSERT_TRUE(writeFileAtomically(file, "{"));
    ASSERT_TRUE(takeEveryAsideName(file));
    connect();
    EXPECT_EQ(readWholeFile(file), QByteArray("{"));
    EXPECT_EQ(OwnFileSaves::shared().failures().value(file),
              "Vantora could not save its changes to metrics.json: The file there could not be "
              "read, nor moved aside to keep it.");
    EXPECT_FALSE(session->performance().value("9").isEmpty());
    EXPECT_EQ(app->performanceSyncedAt(), std::nullopt);

    // Not stamped, the next unforced sync runs and writes the figures once a name is free.
    const QStringList taken =
        QDir(QFileInfo(file).path()).entryList({"metrics.json.unreadable-*"});
    ASSERT_TRUE(QFile::remove(QFileInfo(file).dir().filePath(taken.first())));
    run(session->syncPerformance("9", false));
    EXPECT_FALSE(OwnFileSaves::shared().failures().contains(file));
    EXPECT_NE(readWholeFile(file), QByteArray("{"));
    EXPECT_EQ(app->performanceSyncedAt(), clock.now());
}

TEST_F(ASCSessionTest, APerformanceFileAFullDiskRefusesIsToldAndTheFiguresStay) {
    const auto app = track("9");
    session = makeSession();
    const QString file = *session->performanceFileURL("9");
    {
        // Only the figures' own file meets the full disk; the reports it is made from land.
        FullDiskForTesting full(file);
        connect();
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(OwnFileSaves::shared().failures().value(file),
              "Vantora could not save its changes to metrics.json: No space left on device.");
    EXPECT_FALSE(session->performance().value("9").isEmpty());
    EXPECT_EQ(app->performanceSyncedAt(), std::nullopt);
}

TEST_F(ASCSessionTest, AReportBuiltFromMetricsThatMovedIsDropped) {
    session = makeSession();
    run(session->buildReports("9", PerformancePeriod::week));
    EXPECT_TRUE(session->buildingReports().isEmpty());
    EXPECT_TRUE(session->builtReports().isEmpty());

    DailyMetric row{{"2026-02-27", "us", DiscoverySource::search}};
    row.impressions = 5;
    session->setPerformance({{"9", {row}}});
    // Every worker is held, so the build is surely under way while the rows change.
    PoolHold hold;
    auto building = session->buildReports("9", PerformancePeriod::week);
    auto second = session->buildReports("9", PerformancePeriod::week);
    EXPECT_EQ(session->buildingReports(), QSet<QString>{"9|7"});
    row.impressions = 6;
    session->setPerformance({{"9", {row}}});
    hold.release();
    run(std::move(building));
    run(std::move(second));
    EXPECT_TRUE(session->buildingReports().isEmpty());
    EXPECT_FALSE(session->cachedReport("9", PerformancePeriod::week));
    EXPECT_EQ(session->performanceReport("9", PerformancePeriod::week)->total.all.impressions, 6);

    run(session->buildReports("9", PerformancePeriod::week));
    EXPECT_EQ(session->cachedReport("9", PerformancePeriod::week)->total.all.impressions, 6);
    session->setPerformance({{"9", {}}});
    run(session->buildReports("9", PerformancePeriod::week));
    EXPECT_FALSE(session->cachedReport("9", PerformancePeriod::week));
    EXPECT_EQ(session->lastReport("9")->total.all.impressions, 6);
}

} // namespace
} // namespace vantora::test
