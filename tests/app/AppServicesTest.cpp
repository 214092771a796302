/*
 * Runs the program's services put together as a whole, with only the outer edges replaced: stores
 * in memory or in a temporary folder, secrets held in memory or behind a pretend keyring, and
 * local HTTP servers in place of Apple's. The tests build an AppServices, put tracked apps into
 * its main context, drive it through a window, the MCP server or the daily checks, and then look
 * at the sessions it owns and at the requests a fake server received. Asynchronous work is driven
 * by runTask or awaited with waitUntil. Environment variables and the network library are shared
 * by the whole process, so a test that changes them puts them back before the next one runs.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/AppServices.h"
#include "app/AppUpdater.h"
#include "app/SessionAnalysisAccess.h"
#include "tracking/RankTracker.h"
#include "assistant/ToolCatalogue.h"
#include "app/DailyCheckSteps.h"
#include "app/DailyChecks.h"
#include "app/SessionDailyCheckSteps.h"
#include "app/WindowModel.h"
#include "app/WindowModels.h"
#include "app/WindowSession.h"
#include "account/AccountSession.h"
#include "reports/ASCSession.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppStoreClient.h"
#include "assistant/AppDataSource.h"
#include "assistant/MCPServer.h"
#include "connect/ASCCredentials.h"
#include "model/KeychainStore.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "network/LinkedNetwork.h"
#include "platform/Async.h"
#include "platform/NetworkError.h"
#include "platform/NetworkLibrary.h"
#include "platform/ScopeExit.h"
#include "platform/UserDefaults.h"
#include "model/JSONValue.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "TrackedApps.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestKeys.h"
#include "support/WaitUntil.h"

using namespace vantora;

namespace {

// Services over a store in memory, preferences in the folder and secrets that never reach the
// keyring.
std::unique_ptr<AppServices> servicesIn(const QTemporaryDir& dir,
                                        std::shared_ptr<MemoryStore> secrets =
                                            std::make_shared<MemoryStore>()) {
    // No endpoints are passed here, so the addresses come from the services' own defaults or the
    // environment. The default secrets are made afresh at each call, so two services never share
    // them by accident.
    return std::make_unique<AppServices>(ModelContainer::inMemory(Schema::current()),
                                         std::make_unique<UserDefaults>(
                                             dir.filePath("Vantora.ini")),
                                         std::move(secrets));
}

// The app is inserted but not saved, which is enough for services that read the same main context.
std::shared_ptr<TrackedApp> trackApp(AppServices& services, const QString& appId) {
    auto app = std::make_shared<TrackedApp>(appId, appId, QString(), "us", QString(), QString(),
                                            QString(), std::nullopt);
    services.store().mainContext().insert(app);
    return app;
}

} // namespace

TEST(AppServicesTest, AWindowComesBackShowingWhatItShowedAfterARestart) {
    QTemporaryDir dir;
    const QString storeFile = dir.filePath("Vantora.store");
    const QString defaultsFile = dir.filePath("Vantora.ini");
    // Each call opens the same two files again with new secrets, so whatever the second start
    // knows about the window must have come through the store or the preferences.
    const auto start = [&] {
        return std::make_unique<AppServices>(ModelContainer::open(Schema::current(), storeFile),
                                             std::make_unique<UserDefaults>(defaultsFile),
                                             std::make_shared<MemoryStore>());
    };
    {
        // The inner scope is the first run of the program. Leaving it destroys the window before
        // the services it refers to, and both are gone before the files are opened again.
        const auto services = start();
        ModelContext& context = services->store().mainContext();
        for (const char* appId : {"1", "2"}) {
            context.insert(std::make_shared<TrackedApp>(appId, appId, QString(), "us", QString(),
                                                        QString(), QString(), std::nullopt));
        }
        context.save();
        WindowSession window(*services, 0);
        // A window's model is listed as soon as the window is constructed, before anything is
        // restored into it.
        EXPECT_EQ(services->windowModels().all(), QList<WindowModel*>{&window.model()});
        // With nothing kept from an earlier run, restoring still selects an app, as there are apps
        // to show.
        window.restore();
        ASSERT_NE(window.model().selectedApp(), nullptr);
        // Nothing is saved explicitly after these two changes: the window has to keep its own app
        // and section.
        window.model().open(services->trackedApps().at(1));
        window.model().show(RunTab::Rankings);
    }
    const auto services = start();
    WindowSession window(*services, 0);
    window.restore();
    ASSERT_NE(window.model().selectedApp(), nullptr);
    // The app is compared through its place in trackedApps() rather than as "2", so the test does
    // not depend on the order in which the store lists the two.
    EXPECT_EQ(window.model().selectedApp()->appId(), services->trackedApps().at(1)->appId());
    EXPECT_EQ(window.model().section(), RunTab::Rankings);
    // The second argument tells windows apart; a window with another number gets its own model
    // beside the first.
    WindowSession second(*services, 1);
    EXPECT_EQ(services->windowModels().all().size(), 2);
}

// The build names its version once; the assistant, the About box and a bug report say it.
TEST(AppServicesTest, ReportsTheVersionAndBuildTheProgramWasBuiltAs) {
    EXPECT_EQ(AppServices::version(), QStringLiteral(VANTORA_EXPECTED_VERSION));
    EXPECT_EQ(AppServices::build(), QStringLiteral(VANTORA_EXPECTED_BUILD));
    QTemporaryDir dir;
    const auto services = servicesIn(dir);
    // The request goes in as raw JSON text through handle(), the whole path a connected assistant
    // uses, whereas later tests call dispatch() with a method name and parsed parameters. The
    // reply is optional, hence the assertion before it is parsed.
    const std::optional<QString> reply = test::runTask(services->mcpServer().handle(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})"));
    ASSERT_TRUE(reply);
    const JSONValue info = JSONValue::fromJson(reply->toUtf8())
                               .asObject().value("result").asObject().value("serverInfo");
    EXPECT_EQ(info.asObject().value("version").asString(), QStringLiteral(VANTORA_EXPECTED_VERSION));
}

// "Check for Updates…" needs a feed; none is built in, so one named by the user must arrive.
TEST(AppServicesTest, TakesTheUpdateFeedFromTheEnvironmentOrTheSettingsFile) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("Vantora.ini"));
    // Holds only while the variable is unset in the environment the tests run in, because the
    // environment is consulted as well as the file.
    EXPECT_TRUE(AppServices::updateFeed(defaults).isEmpty());
    EXPECT_FALSE(servicesIn(dir)->updater().canCheckForUpdates());

    defaults.setString("VantoraUpdateFeedURL", "https://example.com/settings.json");
    // The services made by servicesIn read the file through a UserDefaults of their own, so the
    // value has to be written out before they are built.
    defaults.sync();
    EXPECT_EQ(AppServices::updateFeed(defaults), QUrl("https://example.com/settings.json"));
    EXPECT_TRUE(servicesIn(dir)->updater().canCheckForUpdates());

    // The settings file still names its own feed at this point, so the result shows that the
    // environment wins over the file.
    qputenv("VantoraUpdateFeedURL", "https://example.com/environment.json");
    EXPECT_EQ(AppServices::updateFeed(defaults), QUrl("https://example.com/environment.json"));
    qunsetenv("VantoraUpdateFeedURL");
}

namespace {

// Stands in for the real steps and notes which were asked for. No step ever suspends, so a whole
// chain of checks finishes inside the call that starts it, and a test can look at the counts
// straight afterwards without waiting.
class CountingSteps : public DailyCheckSteps {
public:
    QCoro::Task<void> syncTrackedApps() override {
        ++syncs;
        co_return;
    }
    QCoro::Task<void> checkRanks(QString appId, QString) override {
        checked.append(appId);
        co_return;
    }
    QCoro::Task<void> updateRankings(QString, QString) override { co_return; }
    QCoro::Task<void> checkCompetitors(QString, QString, std::shared_ptr<AnalysisRun>) override {
        co_return;
    }
    QCoro::Task<void> checkWatchedApps() override { co_return; }

    int syncs = 0;
    QStringList checked;
};

} // namespace

TEST(AppServicesTest, AsksTheAppStoreWhereTheEnvironmentSaysWhenGivenNoAddresses) {
    test::FakeHttpServer server;
    qputenv("VantoraAppStoreURL", server.url(QStringLiteral("/store")).toString().toUtf8());
    qputenv("VantoraAppStoreHintsURL", server.url(QStringLiteral("/hints")).toString().toUtf8());
    QTemporaryDir dir;
    const auto services = servicesIn(dir);
    // The variables are cleared before any question is asked. The addresses must therefore have
    // been taken while the services were being built, and later tests are not sent to this server.
    qunsetenv("VantoraAppStoreURL");
    qunsetenv("VantoraAppStoreHintsURL");
    AppStoreClient& store = services->analysis().lookupClient();

    // The fake answers nothing useful; only where the questions went matters here.
    try {
        test::runTask(store.topChart(true, QStringLiteral("us"), std::nullopt));
    } catch (const std::exception&) {
    }
    try {
        test::runTask(store.hints(QStringLiteral("habit"), QStringLiteral("us"), std::nullopt));
    } catch (const std::exception&) {
    }

    QStringList paths;
    for (const test::ReceivedRequest& request : server.requests()) {
        // Keeps the leading part of the path: fields 0 to 2 of "/store/us/..." are the empty text
        // before the first slash, "store" and "us", which join to "/store/us". The rest of the
        // path is of no interest here.
        paths.append(request.path.section(u'/', 0, 2));
    }
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/store/us"), QStringLiteral("/hints/WebObjects")}));
}

TEST(AppServicesTest, AReadLoadsWhatItsAnswerReadsWithinItsWaitForTheLookUps) {
    // The App Store answers only long after the read's wait.
    test::FakeHttpServer silent;
    // The delayed answer keeps the look-ups under way when the read's wait of 0.2 runs out, so the
    // read has to return without them.
    silent.answer("GET", "/lookup", test::FakeAnswer{200, {}, R"({"resultCount":0,"results":[]})", 2000});
    QTemporaryDir dir;
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(dir.filePath("Vantora.ini")),
                         std::make_shared<MemoryStore>(),
                         AppServices::Endpoints{silent.baseUrl(), silent.baseUrl(), silent.baseUrl()});
    ModelContext& context = services.store().mainContext();
    const auto app = test::makeApp("42");
    context.insert(app);
    test::addRun(app, "us");
    context.save();
    SessionAnalysisAccess access(services.analysis(), services.defaults());

    EXPECT_TRUE(test::runTask(access.awaitScores("42", "us", 0.2)));

    // The rank history the answer shows was read inside the bound, not after the wait.
    EXPECT_TRUE(services.analysis().ranks().points().contains("42"));
    // The late look-ups are allowed to end before the test does, so none is still running when the
    // services and then the server are destroyed.
    EXPECT_TRUE(test::waitUntil([&] { return services.analysis().scoreLookups().isEmpty(); }));
}

TEST(AppServicesTest, AWindowsDailyChecksReadTheStoresAppsWhileSignedIn) {
    QTemporaryDir dir;
    const auto owned = servicesIn(dir);
    AppServices& services = *owned;
    // A followed search gives the checks a reason to ask for this app's ranks; it is what puts "9"
    // into the checked list below.
    trackApp(services, "9")->followSearches({"notes"}, "us");
    // Declared before the window so that it outlives it: the window goes on using the steps after
    // runDailyChecks returns.
    CountingSteps steps;
    WindowSession window(services, 0);
    // Handing over the steps starts nothing while signed out. The chain begins only when the
    // sign-in arrives, so the two calls can come in this order.
    window.runDailyChecks(steps);
    EXPECT_EQ(steps.syncs, 0);
    window.setSignedIn(true);
    // Every step answers at once, so the first chain has run by now.
    EXPECT_EQ(steps.syncs, 1);
    // One app with one followed search in one country leads to a single rank check.
    EXPECT_EQ(steps.checked, QStringList{"9"});
}

namespace {

// Collects the names in the order the reply lists them, so the comparisons below hold the order as
// well as the contents.
QStringList names(const JSONValue& list, const QString& member) {
    QStringList found;
    for (const JSONValue& entry : list.asObject().value(member).asArray()) {
        found.append(entry.asObject().value("name").asString());
    }
    return found;
}

} // namespace

TEST(AppServicesTest, ServesEveryToolItsSessionsReachOverTheGivenSecrets) {
    QTemporaryDir dir;
    auto secrets = std::make_shared<MemoryStore>();
    const QString device = "8d5c1f7e-2b1a-4c3d-9e8f-0a1b2c3d4e5f";
    // The id is stored before the services exist, so the account finds it instead of having to
    // make one. An id alone is no sign-in, which is why isSignedIn() is still false below.
    secrets->put(device, AccountSession::deviceIdKey());
    const auto owned = servicesIn(dir, secrets);
    AppServices& services = *owned;
    // The account reads the store it was given, not the keyring.
    EXPECT_FALSE(services.account().isSignedIn());
    EXPECT_EQ(services.account().deviceID(), device);
    ASSERT_NE(services.dataSource().analysis(), nullptr);
    ASSERT_NE(services.dataSource().reports(), nullptr);

    // Every tool is offered: the subtitle review and the options an assistant sends become the
    // publish center's observed state.
    const JSONValue tools = test::runTask(services.mcpServer().dispatch("tools/list", {}));
    // The list must equal mcpToolOrder() entry for entry, so a tool that is missing, added or
    // moved on one side alone fails here.
    EXPECT_EQ(names(tools, "tools"), mcpToolOrder());
    const JSONValue prompts = test::runTask(services.mcpServer().dispatch("prompts/list", {}));
    EXPECT_EQ(names(prompts, "prompts"), (QStringList{"generate_metadata", "suggest_subtitle"}));
}

TEST(AppServicesTest, AnAssistantIsToldToSignInBeforeFindingKeywords) {
    QTemporaryDir dir;
    const auto owned = servicesIn(dir);
    AppServices& services = *owned;
    // The app named in the call is tracked, so the refusal can only be about the sign-in and not
    // about an unknown app.
    trackApp(services, "7");
    // The tool asks the program's own account session, which nobody signed in to.
    const JSONValue reply = test::runTask(services.mcpServer().dispatch(
        "tools/call", JSONValue::object({{"name", "run_find_keywords"},
                                         {"arguments", JSONValue::object({{"app", "7"}})}})));
    // The refusal arrives as an ordinary tool result marked isError, with a sentence the assistant
    // can pass on, and not as an exception out of dispatch().
    EXPECT_TRUE(reply.asObject().value("isError").asBool());
    EXPECT_TRUE(reply.toJson().contains("Sign in to Vantora in the app to find keywords."));
}

// A tool that ran over a store found damaged answers why instead of what it read, which may
// lack what the damaged part holds; before that the same tool answers as usual.
TEST(AppServicesTest, AToolAnswersWithTheStoresDamageOnceItIsFound) {
    QTemporaryDir dir;
    const auto owned = servicesIn(dir);
    AppServices& services = *owned;
    trackApp(services, "7");
    const auto listApps = [&services] {
        return test::runTask(services.mcpServer().dispatch(
            "tools/call", JSONValue::object({{"name", "list_apps"}})));
    };
    // This first call shows that the tool works over the same store, so the error after the mark
    // is due to the damage alone.
    EXPECT_FALSE(listApps().asObject().value("isError").asBool());

    // The mark is set by hand on the main context; the store itself is in memory and intact. The
    // given reason must turn up word for word in the answer.
    services.store().mainContext().markDamaged(QStringLiteral("the store file is damaged"));
    const JSONValue reply = listApps();
    EXPECT_TRUE(reply.asObject().value("isError").asBool());
    EXPECT_TRUE(reply.toJson().contains(
        "Vantora could not read all of its database: the store file is damaged."))
        << reply.toJson().toStdString();
}

TEST(AppServicesTest, AnOpenSignInFlowGoesWithTheServices) {
    QTemporaryDir dir;
    auto services = servicesIn(dir);
    services->account().beginSignIn(SignInFlow::Step::Welcome);
    ASSERT_NE(services->account().signInFlow(), nullptr);
    // Only weak pointers are held, so the test keeps neither object alive. If the account and its
    // flow owned each other, or something outside the services still held one of them, it would
    // not have expired after the reset.
    const std::weak_ptr<AccountSession> account = services->account().shared_from_this();
    const std::weak_ptr<SignInFlow> flow = services->account().signInFlow();
    services.reset();
    EXPECT_TRUE(account.expired());
    EXPECT_TRUE(flow.expired());
}

namespace {

// The user's keyring holding a sign-in and an App Store Connect key, each item answered at a
// later turn, as the system's keyring answers over its bus.
std::shared_ptr<KeychainStore> keyringWithSignInAndKey(const QByteArray& key) {
    // The store begins with these items named but unread, and the function passed with them
    // supplies each value once reading is asked for. Until then a sign-in that is in the keyring
    // is not yet known.
    const QStringList names{AccountSession::deviceSecretKey(), AccountSession::accountEmailKey(),
                            AccountSession::deviceIdKey(), ASCCredentials::keychainItem()};
    const QHash<QString, QString> kept{
        {AccountSession::deviceSecretKey(), QStringLiteral("device-secret")},
        {AccountSession::accountEmailKey(), QStringLiteral("maker@example.com")},
        {AccountSession::deviceIdKey(), QStringLiteral("8d5c1f7e-2b1a-4c3d-9e8f-0a1b2c3d4e5f")},
        {ASCCredentials::keychainItem(), QString::fromUtf8(key)}};
    // The name is taken by value because the coroutine goes on after it has been suspended, when a
    // reference could be stale. The kept values belong to the function object and not to the
    // coroutine's frame, so that object has to live until its reads have ended.
    return std::make_shared<KeychainStore>(
        KeychainStore::unread(names), [kept](QString name) -> QCoro::Task<SecretReadResult> {
            co_await sleepFor(0);
            co_return SecretReadResult{SecretReadResult::State::found, kept.value(name)};
        });
}

} // namespace

// Signing in from the keyring starts the daily checks, whose first step asks App Store Connect;
// the key is read back in the same answer, so the step uses it and never takes the apps for
// disconnected.
TEST(AppServicesTest, AStartFromTheKeyringKeepsTheAppsConnectedToAppStoreConnect) {
    test::FakeHttpServer connect;
    // An empty list is a successful answer, so the step gets through its request without finding
    // any apps.
    connect.answer("GET", "/v1/apps", test::FakeAnswer::json(200, R"({"data":[]})"));
    // The private key is a freshly made EC key and not a dummy text, since requests to App Store
    // Connect carry a token signed with it.
    const ASCCredentials key{ASCKeyKind::team, QStringLiteral("issuer-1"), QStringLiteral("KEY1"),
                             test::makeEcKeyPem().trimmed()};
    QTemporaryDir dir;
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(dir.filePath("Vantora.ini")),
                         keyringWithSignInAndKey(key.toJson()),
                         AppServices::Endpoints{{}, {}, connect.baseUrl()});
    const auto app = trackApp(services, "9");
    // Set beforehand, so that a step which took the account for disconnected would show by
    // clearing it.
    app->setAscConnected(true);
    services.store().mainContext().save();

    // The checks as a window runs them, following the account's sign-in.
    SessionDailyCheckSteps steps(services.analysis(), services.asc());
    DailyChecks checks(steps, [&services] { return services.trackedApps(); });
    // The notice comes for any change of the account, so the current state is passed on each time.
    // This has to be connected before readKeyring(), or the sign-in it brings could go by unseen.
    // With the checks as its context, the connection ends when they are destroyed.
    QObject::connect(&services.account(), &Observable::changed, &checks,
                     [&] { checks.setSignedIn(services.account().isSignedIn()); });
    bool chained = false;
    QObject::connect(&checks, &DailyChecks::chainFinished, [&] { chained = true; });
    // Reading starts here but the answers come at later turns of the event loop, hence the wait
    // for the chain to finish.
    services.readKeyring();

    ASSERT_TRUE(test::waitUntil([&] { return chained; }));
    EXPECT_TRUE(services.account().isSignedIn());
    EXPECT_TRUE(services.asc().isConnected());
    EXPECT_TRUE(app->ascConnected());
    QStringList paths;
    for (const test::ReceivedRequest& request : connect.requests()) {
        paths.append(request.path);
    }
    // Shows that the step really asked App Store Connect; without that, the app would also have
    // stayed connected if no step had run.
    EXPECT_TRUE(paths.contains(QStringLiteral("/v1/apps"))) << paths.join(' ').toStdString();
}

// Without the network library no score can be looked up: a read that waits for the look-ups
// fails at once with the loader's reason, and asks nothing.
TEST(AppServicesTest, AReadOfScoresFailsAtOnceWithWhyWithoutTheNetworkLibrary) {
    // The library is shared by the whole process, so it is put back however the test ends.
    // Declared first, this runs last, after the services have been destroyed.
    const ScopeExit restore([] {
        NetworkLibrary::lookAt({});
        useLinkedNetwork();
    });
    test::FakeHttpServer store;
    QTemporaryDir dir;
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(dir.filePath("Vantora.ini")),
                         std::make_shared<MemoryStore>(),
                         AppServices::Endpoints{store.baseUrl(), store.baseUrl(), store.baseUrl()});
    const auto app = test::makeApp("42");
    services.store().mainContext().insert(app);
    test::addRun(app, "us");
    services.store().mainContext().save();
    SessionAnalysisAccess access(services.analysis(), services.defaults());
    // The loader is pointed at a file that is not in the new folder, and then the library in use
    // is taken away, so the next need for it has to try that path and fail. The services were
    // built while the network still worked.
    NetworkLibrary::lookAt({dir.filePath("libvantora-network.so")});
    NetworkLibrary::use(nullptr);

    try {
        // The wait allowed here is far longer than in the test with the silent server. The read
        // must not use it up or return normally: it has to throw, and the line after it records a
        // failure if it does not.
        test::runTask(access.awaitScores("42", "us", 12));
        ADD_FAILURE() << "the read waited for look-ups that cannot be made";
    } catch (const NetworkError& error) {
        const QString message = error.what();
        EXPECT_TRUE(message.startsWith("Vantora's network library couldn't be loaded: ") &&
                    message.contains(dir.filePath("libvantora-network.so")))
            << error.what();
    }
    // Nothing was left waiting and no request went out, so the failure came before any look-up was
    // started.
    EXPECT_TRUE(services.analysis().scoreLookups().isEmpty());
    EXPECT_TRUE(store.requests().isEmpty());
}
