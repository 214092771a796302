/*
 * Runs an AnalysisSession against fake store, suggestion and account services, with its models in
 * memory or in a store file. A fixture timer pushes a manual clock forward whenever something
 * waits on it, so virtual pauses pass quickly while the requests to the fakes take real time. The
 * tests start work, turn the event loop until a condition holds, and then read the session's
 * state, the stored models and the requests the fakes recorded. Failure tests stop the timer or
 * change the endpoints first, and the endpoints must be set before the session is opened because
 * they are copied into it then.
 */
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "account/AccountSession.h"
#include "account/SupabaseAuthClient.h"
#include "account/VantoraAPIClient.h"
#include "analysis/AnalysisSession.h"
#include "analysis/RunProgress.h"
#include "appstore/CompetitorStore.h"
#include "publish/StoreScores.h"
#include "appstore/SearchTopStore.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ManualClock.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "scoring/PopularityStore.h"
#include "support/Latch.h"
#include "support/PoolHold.h"
#include "support/RunTask.h"
#include "support/SuggestionService.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"
#include "tracking/WatchStore.h"
#include "tracking/WatchedApp.h"

#include "AnalysisFakes.h"

namespace vantora {
namespace {

using test::appRecord;
using test::FakeAnswer;
using test::resultsOf;

// The last argument comes back as the app's rating count: the test with the refused suggestion
// service reads 500 for app 42. Apps 42 and 43 can also be looked up by id, while app 7 turns up
// only in search answers.
const QJsonObject dreamoRecord = appRecord(42, "Dreamo: Sleep & Meditation", "Dreamo Labs", 500);
const QJsonObject noctisRecord = appRecord(43, "Noctis: Sleep Stories", "Noctis Ltd", 800);
const QJsonObject calmRainRecord = appRecord(7, "Calm Rain - Sleep Sounds", "Calm Co", 9000);

// Answers of the fake classifier, matched by text. A search listed under refused ends up in
// AddOutcome::failed, which the test of added searches checks beside one that succeeds.
test::ClassifierScript classifierScript() {
    test::ClassifierScript script;
    script.sameKind = {{"Calm Rain - Sleep Sounds", 0.9}};
    script.intent = {{"sleep sounds", "0.9"}, {"sleep tracker", "0.8"}};
    script.refused = {"refused search"};
    return script;
}

// A task run to its end while the test goes on; the outcome is read once done is set.
template<typename T>
struct Pending {
    // The started task writes through the addresses of both members, so a Pending has to stay in
    // place until done is set.
    test::detail::TaskOutcome<T> outcome;
    QEventLoop loop;
};

// Holds one session with the account, container and fakes it works on. A test calls open or
// openInMemory itself, after changing whatever the session should find at its start; a test of
// static functions alone may leave the session unopened.
class AnalysisSessionTest : public ::testing::Test {
protected:
    // The default handlers are registered here, before the test body runs, so a test can replace
    // one by registering the same method and path again.
    AnalysisSessionTest()
        : fakes(classifierScript()) {
        // The process-wide clock now points at a member of this fixture, so it has to be cleared
        // before the fixture goes.
        Clock::setCurrent(&clock);
        // Whatever waits on the virtual clock moves on at once; real requests are not hurried.
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [this] {
            // Time moves only while something waits on it, so clock.now() does not drift during
            // plain code. Each tick is worth one virtual second and comes at most about once a
            // millisecond: a limit of 1 second is over almost at once, while a limit of 1e6
            // seconds needs a million ticks, well over a quarter of an hour of real time.
            if (clock.pendingTimers() > 0) {
                clock.advance(1.0);
            }
        });
        ticker.setInterval(1);
        ticker.start();
        // An id other than 42 and 43 gets an empty result list. That is how the analysis of app 99
        // is made to fail.
        fakes.store.handle("GET", "/lookup", [](const test::ReceivedRequest& request) {
            const QString id = request.queryValue("id");
            return FakeAnswer::json(200, id == "42"   ? resultsOf({dreamoRecord})
                                         : id == "43" ? resultsOf({noctisRecord})
                                                      : resultsOf({}));
        });
        // The same three apps answer whatever term is asked, in this order. App 42 therefore
        // stands first for every search that is checked, and the rank tests count on it.
        fakes.store.handle("GET", "/search", [](const test::ReceivedRequest&) {
            return FakeAnswer::json(200, resultsOf({dreamoRecord, noctisRecord, calmRainRecord}));
        });
        test::serveSuggestions(fakes.suggestions, {{"sleep", {"sleep sounds", "sleep tracker"}}});
    }

    ~AnalysisSessionTest() override {
        // Some tests open no session and one destroys it itself, so there may be nothing to
        // settle.
        if (session) {
            settle();
        }
        // The session was built on a reference to the container, so it has to go first.
        session.reset();
        container.reset();
        if (account) {
            // An open sign-in flow and its account hold each other until the flow is closed.
            account->setSignInFlow(nullptr);
        }
        // Cleared only after the session is gone, since work that is still ending may ask for the
        // time.
        Clock::setCurrent(nullptr);
    }

    // Takes over the store and builds the account and the session on it. The endpoints are read
    // during this call, so setting them afterwards has no effect on the session.
    void open(std::unique_ptr<ModelContainer> store, bool signedIn = true) {
        container = std::move(store);
        auto secrets = std::make_shared<MemoryStore>();
        if (signedIn) {
            // These three entries are what makes isSignedIn() true. They are put in before the
            // account is created; without them an analysis opens the sign-in flow instead of
            // running.
            secrets->put("device-1", AccountSession::deviceIdKey());
            secrets->put("secret-1", AccountSession::deviceSecretKey());
            secrets->put("ann@example.com", AccountSession::accountEmailKey());
        }
        account =
            AccountSession::create(VantoraAPIClient(fakes.account.baseUrl()),
                                   SupabaseAuthClient(fakes.account.baseUrl(), "key-1",
                                                      QUrl("https://api.example.test/auth/google")),
                                   secrets);
        AnalysisSession::Services services;
        services.cacheRoot = test::TestHome::path() + "/cache";
        // The fakes' own addresses apply unless the test has set others, for example ones that
        // refuse every connection.
        services.endpoints = endpoints.value_or(fakes.endpoints());
        // Unlike findKeywords, which the tests hand an AppSettings directly, enqueue and
        // addSearches take no settings argument. The small counts here keep the runs short.
        services.settings = [] {
            AppSettings settings;
            settings.serpRpm = 1000;
            settings.count = 3;
            settings.maxCandidates = 20;
            settings.concurrency = 4;
            return settings;
        };
        session = std::make_unique<AnalysisSession>(*container, account, services);
    }

    void openInMemory(bool signedIn = true) {
        open(ModelContainer::inMemory(Schema::current()), signedIn);
    }

    // The name given here is shorter than the one the fake store serves, so a test can see that a
    // run has taken over the store's name. The name and the text "Sleep better" also turn up, in
    // lower case, among the searches the app follows.
    std::shared_ptr<TrackedApp> addApp(const QString& appId, const QString& name) {
        auto app = std::make_shared<TrackedApp>(appId, name, "Seller", "us", "", "Sleep better", "",
                                                std::nullopt);
        container->mainContext().insert(app);
        // Saved at once, so that a later hasChanges() tells only of what happened after the
        // set-up.
        container->mainContext().save();
        return app;
    }

    // A stored run of the app with one judged search.
    std::shared_ptr<AnalysisRun> addRun(const std::shared_ptr<TrackedApp>& app,
                                        const QStringList& texts) {
        AnalysisResults results;
        results.listing.name = app->name();
        results.listing.seller = app->seller();
        results.listing.description = "Calm nights.";
        results.judge = "kelo:kelo-latest";
        results.weights = Weights{0.55, 0.30, 0.15};
        results.minScore = 55;
        results.generatedAt = clock.now();
        ModelContext& context = container->mainContext();
        auto run = std::make_shared<AnalysisRun>(results);
        // Stored in upper case while most tests ask for "us", so the use of a stored run also
        // relies on storefronts being matched without regard to case.
        run->setStorefront("US");
        context.insert(run);
        // One result is stored for each text and in the same order, so a test can pick a result by
        // its position in the list it passed.
        for (const QString& text : texts) {
            ScoredKeyword scored;
            scored.id = QUuid::createUuid();
            scored.candidate =
                Candidate{text, "us", std::nullopt, std::nullopt, std::nullopt, "U", {"user"}};
            auto result = std::make_shared<KeywordResult>(scored);
            context.insert(result);
            run->appendKeyword(result);
        }
        app->appendRun(run);
        context.save();
        return run;
    }

    // Turns the event loop until the condition holds; the bound only ends a broken test.
    bool waitFor(const std::function<bool()>& condition) {
        // The condition is checked before each turn, so one that already holds costs no events. A
        // turn sleeps until an event arrives; the fixture's timer normally supplies one each
        // millisecond, but with that timer stopped the condition has to change through some other
        // event, such as a network answer. The bound counts turns, not time.
        for (int turn = 0; turn < 200000 && !condition(); ++turn) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return condition();
    }

    // Waits until the analysis and the follow-up work it started have ended.
    void settle() {
        // The assertion leaves only this function when it fails. The caller goes on, with the
        // failure recorded.
        ASSERT_TRUE(waitFor([this] {
            // The analysis ending is not enough: a finished run starts rank checks, competitor
            // checks, popularity reads and score look-ups, and each of these is tracked by a
            // different object.
            return !session->isRunning() && session->followUps() == 0 &&
                   session->ranks().checking().isEmpty() && session->market().running().isEmpty() &&
                   session->popularity().filling().isEmpty() && session->scoreLookups().isEmpty();
        }));
    }

    template<typename T>
    void start(QCoro::Task<T> task, Pending<T>& pending) {
        // The coroutine runs at once up to its first real wait, so work that has nothing to wait
        // for is done when start returns, and several tests check exactly that. Dropping the
        // returned task does not stop it; QCoro lets the coroutine run on to its end.
        auto settling = test::detail::settle(std::move(task), &pending.outcome, &pending.loop);
        Q_UNUSED(settling);
    }

    // Waits without a limit of its own until the run's score look-ups have ended; whether they
    // were still under way when the wait ended.
    bool lookUpScores(const std::shared_ptr<TrackedApp>& app,
                      const std::shared_ptr<AnalysisRun>& run) {
        Pending<bool> pending;
        start(session->awaitScoreLookups(app, run, 1e6), pending);
        EXPECT_TRUE(waitFor([&] { return pending.outcome.done; }));
        // A wait that threw or did not finish has no value and counts as still under way, so a
        // test that expects false fails then instead of passing by accident.
        return pending.outcome.value.value_or(true);
    }

    // Members are destroyed from the last to the first, so the clock outlives the timer whose
    // handler uses it.
    ManualClock clock;
    QTimer ticker;
    test::AnalysisFakes fakes;
    // Where the session finds the App Store; the fakes when unset.
    std::optional<AppStoreEndpoints> endpoints;
    std::unique_ptr<ModelContainer> container;
    std::shared_ptr<AccountSession> account;
    std::unique_ptr<AnalysisSession> session;
};

TEST_F(AnalysisSessionTest, QueuedAnalysesRunInTurnAndSurviveReopeningTheStore) {
    // A store on disk rather than in memory, because the second half of the test closes it and
    // reads everything back from the file.
    const QString path = test::TestHome::path() + "/store/Vantora.store";
    open(ModelContainer::open(Schema::current(), path));
    ASSERT_TRUE(account->isSignedIn());
    const auto first = addApp("42", "Dreamo");
    const auto second = addApp("43", "Noctis");

    // Every state the session shows, as "app|message", in the order observers saw them.
    QStringList trace;
    QObject::connect(session.get(), &AnalysisSession::changed, session.get(), [&] {
        const QString state = session->runningAppKey().value_or("-") + "|" + session->message();
        // The signal also fires when neither the app nor the message has changed, so repeats in a
        // row are folded into one entry.
        if (trace.isEmpty() || trace.last() != state) {
            trace.append(state);
        }
    });
    session->enqueue(first, {"US"});
    session->enqueue(second, {"us"});
    // The first entry starts within enqueue and the second stays queued. The storefronts are asked
    // for in the other case than they were given in, and still match.
    EXPECT_TRUE(session->isAnalyzing("42", "us"));
    EXPECT_TRUE(session->isQueued("43", "US"));

    ASSERT_TRUE(waitFor([&] {
        // Between the two analyses the trace also ends on "-|Done", so the queue must be empty and
        // nothing may be running before the wait is over.
        return trace.contains("-|Done") && trace.last() == "-|Done" &&
               session->queued().isEmpty() && !session->isRunning();
    }));
    settle();

    // One run at a time: 42 ran to its end before 43 started, and each ended on "Done" after
    // its last progress report.
    QStringList apps;
    // Folds the trace to the changes of the running app. For example "42|Starting", "42|Fetching
    // the App Store listing", "-|Done" and "43|Starting" become 42, -, 43. An overlap or a restart
    // would show up as an extra entry.
    for (const QString& state : trace) {
        const QString app = state.section('|', 0, 0);
        if (apps.isEmpty() || apps.last() != app) {
            apps.append(app);
        }
    }
    EXPECT_EQ(apps, QStringList({"-", "42", "-", "43", "-"})) << trace.join("\n").toStdString();
    const qsizetype firstDone = trace.indexOf("-|Done");
    // Guards the index firstDone - 1 below, which would be out of range if "Done" were missing or
    // came first.
    ASSERT_GT(firstDone, 0);
    EXPECT_TRUE(trace[firstDone - 1].startsWith("42|")) << trace.join("\n").toStdString();
    EXPECT_EQ(trace[firstDone + 1], "43|Starting");
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    // Step 10 is the one the final judgement maps to, so the checklist stands at its end after a
    // complete run.
    EXPECT_EQ(session->currentStep(), 10);

    // The session goes before the container it refers to. The apps are then fetched anew, because
    // first and second still hold the objects from before the store was closed.
    session.reset();
    container.reset();
    container = ModelContainer::open(Schema::current(), path);
    const auto apps2 = container->mainContext().fetch<TrackedApp>();
    ASSERT_EQ(apps2.size(), 2);
    for (const auto& app : apps2) {
        SCOPED_TRACE(app->appId().toStdString());
        ASSERT_EQ(app->runs().size(), 1);
        const auto run = app->runs().first();
        EXPECT_FALSE(run->keywords().isEmpty());
        EXPECT_TRUE(run->selectionInitialized());
        EXPECT_EQ(app->name(),
                  app->appId() == "42" ? "Dreamo: Sleep & Meditation" : "Noctis: Sleep Stories");
    }
}

// Makes the store file refuse new runs, as a full disk would.
void refuseRunsIn(const QString& path) {
    {
        // The inner block ends the life of db and query before removeDatabase is called; Qt warns
        // about a connection that is still in use otherwise. The connection has a name of its own
        // and so does not replace the default one.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "refuse");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The trigger needs the table to exist, so the store must have been opened before. It
        // aborts inserts into this one table only, which leaves the app's own row writable.
        ASSERT_TRUE(query.exec("CREATE TRIGGER refuse_runs BEFORE INSERT ON \"AnalysisRun\" "
                               "BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END"));
    }
    QSqlDatabase::removeDatabase("refuse");
}

TEST_F(AnalysisSessionTest, ARunTheStoreCannotSaveIsReportedAndNotDone) {
    const QString path = test::TestHome::path() + "/store/Vantora.store";
    open(ModelContainer::open(Schema::current(), path));
    const auto app = addApp("42", "Dreamo");
    refuseRunsIn(path);
    session->findKeywords(app, AppSettings());
    ASSERT_TRUE(waitFor([&] { return !session->isRunning(); }));
    EXPECT_EQ(session->message(), "Failed");
    ASSERT_TRUE(session->errorMessage().has_value());
    EXPECT_TRUE(session->errorMessage()->startsWith("Could not save the run: "))
        << session->errorMessage()->toStdString();
    // The run that could not be saved stays attached to the app in memory, and lastRunID points at
    // it, so its results can still be shown.
    ASSERT_EQ(app->runs().size(), 1);
    EXPECT_EQ(session->lastRunID(), app->runs().first()->id());
}

TEST_F(AnalysisSessionTest, AFailedRunDropsTheQueueAndIsRememberedForItsApp) {
    openInMemory();
    const auto missing = addApp("99", "Gone From The Store");
    const auto app = addApp("42", "Dreamo");
    // App 99 is unknown to the fake store, so its analysis fails while both storefronts of app 42
    // are still waiting. Neither of them may start afterwards.
    session->enqueue(missing, {"us"});
    session->enqueue(app, {"us", "de"});
    ASSERT_TRUE(waitFor([&] { return !session->isRunning(); }));
    EXPECT_EQ(session->message(), "Failed");
    EXPECT_TRUE(session->queued().isEmpty());
    ASSERT_TRUE(session->lastFailure().has_value());
    EXPECT_EQ(session->lastFailure()->appId, "99");
    EXPECT_EQ(session->errorMessage(), session->lastFailure()->message);
    EXPECT_TRUE(app->runs().isEmpty());

    // Closing the alert clears its text only; the failed app stays marked.
    int changes = 0;
    QObject::connect(session.get(), &Observable::changed, [&changes] { ++changes; });
    session->dismissError();
    // The second call finds nothing left to clear and must not notify again, which is why one
    // change is expected.
    session->dismissError();
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(session->lastFailure()->appId, "99");

    session->findKeywords(app, AppSettings());
    // Starting a run clears the old error text at once, before the new run has any outcome. The
    // remembered failure belongs to app 99 and outlives the success of app 42.
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !session->isRunning(); }));
    EXPECT_EQ(session->message(), "Done");
    EXPECT_EQ(session->lastFailure()->appId, "99");
}

TEST_F(AnalysisSessionTest, ARunJudgesTheUsersOwnAndCarriedSearchesButNotRemovedOnes) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto earlier = addRun(app, {"carried", "old favourite"});
    // This run is added after the other one but belongs to another storefront, so the carried
    // searches have to be taken from the matching storefront and not simply from the last run.
    addRun(app, {"other storefront"})->setStorefront("de");
    app->recordAddedSearches({"my search"}, "us");
    // Position 1 is "old favourite". It stays in the earlier run, and only the recorded removal
    // keeps it from being carried over.
    app->recordRemovedSearches({earlier->keywords()[1]}, "us");

    session->findKeywords(app, AppSettings(), "US");
    ASSERT_TRUE(waitFor([&] { return !session->isRunning(); }));
    EXPECT_EQ(session->message(), "Done");
    QSet<QString> judged;
    // What was judged is read from the request bodies that reached the fake. A run judges
    // candidates it finds itself as well, so the checks ask for single texts and not for an exact
    // set.
    for (const test::ReceivedRequest& request : fakes.account.requests("POST", "/api/v1/nolvex")) {
        judged.insert(
            request.jsonBody()["state"].toObject()["keyword"].toObject()["text"].toString());
    }
    EXPECT_TRUE(judged.contains("my search"));
    EXPECT_TRUE(judged.contains("carried"));
    EXPECT_FALSE(judged.contains("old favourite"));
    EXPECT_FALSE(judged.contains("other storefront"));
    EXPECT_EQ(app->searchChoices().value("us").added, QStringList({"my search"}))
        << "the carried searches are not written back";
}

TEST_F(AnalysisSessionTest, StartWhileRunningIsDroppedAndCancelStopsTheRun) {
    openInMemory();
    const auto first = addApp("42", "Dreamo");
    const auto second = addApp("43", "Noctis");
    session->findKeywords(first, AppSettings());
    // A direct start during a run is dropped and not queued; only enqueue puts an analysis in
    // line.
    session->findKeywords(second, AppSettings());
    EXPECT_EQ(session->runningAppKey(), "42");
    EXPECT_TRUE(session->queued().isEmpty());

    session->enqueue(second, {"US", "us", "de"});
    session->enqueue(first, {"US"});
    // Of four requested entries two remain: "US" and "us" are the same storefront, and 42 in "us"
    // is the analysis that is already running.
    EXPECT_EQ(session->queued(), QList<AnalysisSession::QueueEntry>({{"43", "us"}, {"43", "de"}}));
    session->cancel();
    EXPECT_TRUE(session->queued().isEmpty());
    EXPECT_EQ(session->message(), "Cancelling");
    // A progress report may still arrive after the cancel, because the run ends only at its next
    // chance to stop. It must not replace the message.
    session->applyProgress("Judging candidates", 3, 9);
    EXPECT_EQ(session->message(), "Cancelling");

    ASSERT_TRUE(waitFor([&] { return !session->isRunning(); }));
    EXPECT_EQ(session->message(), "Cancelled");
    // A cancelled run is not a failure: it leaves no error text and stores no run.
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_FALSE(session->hasTask());
    EXPECT_TRUE(first->runs().isEmpty());
    EXPECT_EQ(session->runningAppKey(), std::nullopt);
}

TEST_F(AnalysisSessionTest, DeletingTheRunningAppCancelsItAndTheQueueGoesOn) {
    openInMemory();
    const auto first = addApp("42", "Dreamo");
    const auto second = addApp("43", "Noctis");
    session->enqueue(first, {"us", "de"});
    session->enqueue(second, {"us"});
    ASSERT_EQ(session->queued().size(), 2);

    // Deleting the app takes away its running analysis and its queued "de" entry as well. Unlike
    // cancel, it leaves the entries of other apps in the queue.
    session->deleteApp(first);
    EXPECT_EQ(session->queued(), QList<AnalysisSession::QueueEntry>({{"43", "us"}}));
    ASSERT_TRUE(waitFor([&] { return session->message() == "Done" && !session->isRunning(); }));
    settle();
    EXPECT_EQ(container->mainContext().count<TrackedApp>(), 1);
    ASSERT_EQ(second->runs().size(), 1);
    // The last run has to be the second app's, since the cancelled analysis stored nothing.
    EXPECT_EQ(session->lastRunID(), second->runs().first()->id());
}

TEST_F(AnalysisSessionTest, AQueuedStartWithoutSignInDropsTheQueue) {
    openInMemory(false);
    const auto app = addApp("42", "Dreamo");
    session->enqueue(app, {"us", "de"});
    // Without a sign-in, enqueue opens the sign-in flow and gives up the whole queue before it
    // returns, so no event loop turn is needed to see it.
    EXPECT_FALSE(session->isRunning());
    EXPECT_TRUE(session->queued().isEmpty());
    EXPECT_NE(account->signInFlow(), nullptr);
}

TEST_F(AnalysisSessionTest, ProgressMapsTextsToChecklistSteps) {
    // Texts are matched by how they begin, with regard to case. The colon alone tells step 6 from
    // step 7 in "Judging candidates", and "Found 12 apps" is no step without the words that follow
    // it in the longer text.
    const struct {
        const char* message;
        std::optional<int> step;
    } cases[] = {
        {"Fetching the App Store listing", 0},
        {"Checking your main searches", 1},
        {"Found 12 apps ranking for those searches", 3},
        {"Found 12 apps", std::nullopt},
        {"Reading App Store autocomplete suggestions", 5},
        {"Judging candidates: 40 candidate keywords from 3 apps", 6},
        {"Judging candidates", 7},
        {"Judging autocomplete candidates", 8},
        {"Top results unavailable for 2 searches", 9},
        {"Final judgement with top results", 10},
        {"Starting", std::nullopt},
        {"final judgement", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(RunProgress::stepIndex(c.message), c.step);
    }
    EXPECT_EQ(progressCountSuffix("Judging candidates", 40, 120), "Judging candidates (40 of 120)");
    // A total of zero or a missing count leaves the text bare, so "3 of 0" is not shown.
    EXPECT_EQ(progressCountSuffix("Judging candidates", 3, 0), "Judging candidates");
    EXPECT_EQ(progressCountSuffix("Judging candidates", std::nullopt, 5), "Judging candidates");
}

TEST_F(AnalysisSessionTest, AppliedProgressKeepsTheFurthestStepAndNotifiesOnChange) {
    openInMemory();
    int changes = 0;
    QObject::connect(session.get(), &AnalysisSession::changed, [&] { ++changes; });
    // A text that belongs to no checklist step leaves both the current step and the log untouched.
    session->applyProgress("Starting", std::nullopt, std::nullopt);
    EXPECT_EQ(session->currentStep(), std::nullopt);
    EXPECT_TRUE(session->stepLog().isEmpty());

    session->applyProgress("Final judgement with top results", 0, 5);
    // 0 of 5 is a known progress of 0.0, unlike the missing value that stands for an unknown one.
    EXPECT_EQ(session->progress(), 0.0);
    session->applyProgress("Judging candidates", 40, 120);
    // The report for step 7 came after the one for step 10: it is written to the log under its own
    // step, but the current step does not go back.
    EXPECT_EQ(session->currentStep(), 10);
    EXPECT_EQ(session->stepLog().value(7), "Judging candidates (40 of 120)");
    EXPECT_EQ(session->stepLog().value(10), "Final judgement with top results (0 of 5)");

    changes = 0;
    session->applyProgress("Judging candidates", 40, 120);
    EXPECT_EQ(changes, 1) << "the step log tells of every write";
    // This text has no step and so writes no log entry. Once it has been applied, the same call
    // again changes nothing and must stay silent.
    session->applyProgress("Something else", 40, 120);
    changes = 0;
    session->applyProgress("Something else", 40, 120);
    EXPECT_EQ(changes, 0);
    session->applyProgress("Something else", std::nullopt, 120);
    EXPECT_EQ(session->progress(), std::nullopt);
}

TEST_F(AnalysisSessionTest, TypedSearchesAreCleanedAndFilteredAgainstTheRun) {
    // Commas and line breaks separate searches, runs of spaces shrink to one, letters become lower
    // case and repeats are dropped: three typed entries give two searches.
    EXPECT_EQ(AnalysisSession::parseSearches("Sleep  Sounds, sleep sounds\nrain"),
              QStringList({"sleep sounds", "rain"}));
    EXPECT_TRUE(AnalysisSession::parseSearches(" , \n\r\n ,").isEmpty());
    EXPECT_EQ(AnalysisSession::parseSearches(QString::fromUtf8("a\u2028b\u0085c")),
              QStringList({"a", "b", "c"}));

    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"Sleep Sounds"});
    // Differences of case and spacing make a search a known one, but "sleep sound" is new, because
    // singular and plural are kept apart.
    EXPECT_EQ(AnalysisSession::newSearches({"sleep  sounds", "SLEEP SOUNDS", "sleep sound"}, *run),
              QStringList({"sleep sound"}));
    EXPECT_EQ((AddProgress{AddProgress::Step::Judging, 3, 10}.text()), "Judging, 3 of 10");
    EXPECT_EQ((AddProgress{AddProgress::Step::ReadingResults, 0, 2}.text()),
              "Reading Apple's results, 0 of 2");
}

TEST_F(AnalysisSessionTest, AddedSearchesAreJudgedMergedAndRecorded) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"sleep"});
    QList<AddProgress> steps;
    // One search that fails does not throw away the other: the call returns normally and lists the
    // refused text in the outcome.
    const auto outcome =
        test::runTask(session->addSearches({"sleep sounds", "refused search"}, run, app,
                                           [&](AddProgress progress) { steps.append(progress); }));

    ASSERT_EQ(outcome.added.size(), 1);
    EXPECT_EQ(outcome.failed, QStringList({"refused search"}));
    ASSERT_EQ(run->keywords().size(), 2);
    const auto added = run->keywords().last();
    EXPECT_EQ(added->text(), "sleep sounds");
    EXPECT_TRUE(outcome.added.contains(added->id()));
    EXPECT_EQ(app->searchChoices().value("us").added, QStringList({"sleep sounds"}));
    EXPECT_EQ(steps.first(), (AddProgress{AddProgress::Step::ReadingResults, 0, 2}));
    // The refused search is counted in the progress too, so the last step reaches 2 of 2 although
    // one result was stored.
    EXPECT_EQ(steps.last(), (AddProgress{AddProgress::Step::Judging, 2, 2}));
    EXPECT_FALSE(container->mainContext().hasChanges());
    settle();
}

TEST_F(AnalysisSessionTest, AddingToARunDeletedMeanwhileStoresNothing) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    auto run = addRun(app, {"sleep"});
    Pending<AnalysisSession::AddOutcome> pending;
    // The task runs up to its first wait and gives control back. No answer can be handled before
    // the loop turns, so the run is surely removed while the work is under way.
    start(session->addSearches({"sleep sounds"}, run, app, {}), pending);
    container->mainContext().remove(run);
    container->mainContext().save();
    // Gives up the test's own reference, so that it does not keep the removed run alive.
    run.reset();
    ASSERT_TRUE(waitFor([&] { return pending.outcome.done; }));
    ASSERT_TRUE(pending.outcome.failure);
    EXPECT_THROW(std::rethrow_exception(pending.outcome.failure), Error);
    // Zero also means that the result the run was created with went away together with the run.
    EXPECT_EQ(container->mainContext().count<KeywordResult>(), 0);
}

TEST_F(AnalysisSessionTest, AddingCancelledBeforeTheMergeStoresNothing) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"sleep"});
    const CancellationToken cancel;
    Pending<AnalysisSession::AddOutcome> pending;
    start(session->addSearches({"sleep sounds"}, run, app, {}, cancel), pending);
    // The token given to the task shares its state with this one, so cancelling here reaches work
    // that has already started. No answer has been merged yet, as the loop has not turned.
    cancel.cancel();
    ASSERT_TRUE(waitFor([&] { return pending.outcome.done; }));
    ASSERT_TRUE(pending.outcome.failure);
    EXPECT_THROW(std::rethrow_exception(pending.outcome.failure), CancelledError);
    EXPECT_EQ(run->keywords().size(), 1);
    EXPECT_TRUE(app->searchChoices().value("us").added.isEmpty());
}

TEST_F(AnalysisSessionTest, DeletedAndUnfollowedSearchesAreRemembered) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    app->recordAddedSearches({"Sleep Sounds"}, "us");
    const auto run = addRun(app, {"sleep sounds", "rain", "white noise"});
    // The id is copied first because the result it belongs to is about to be deleted. The second
    // id passed along matches nothing and is ignored.
    const QUuid doomed = run->keywords()[0]->id();
    session->deleteSearches({doomed, QUuid::createUuid()}, run, app);
    EXPECT_EQ(run->keywords().size(), 2);
    EXPECT_EQ(run->keywords()[0]->text(), "rain");
    const SearchChoices choices = app->searchChoices().value("us");
    // The deletion undoes the user's own addition, although that was written as "Sleep Sounds",
    // and records the search as removed so that a later run does not carry it back in.
    EXPECT_TRUE(choices.added.isEmpty());
    EXPECT_EQ(choices.removed, QStringList({"sleep sounds"}));
    EXPECT_FALSE(container->mainContext().hasChanges());

    // The part from the dot on is not counted as part of the search, so "Rain · 3" and "rain" are
    // one entry. "DE" is filed under "de".
    session->removeSearches({"Rain · 3", "rain"}, app, "DE");
    EXPECT_EQ(app->rankings().value("de").removed, QStringList({"rain"}));
    EXPECT_EQ(session->keywordError(), std::nullopt);
    // The call returns only what it newly added: a removed search can come back, and a second try
    // returns an empty list.
    EXPECT_EQ(session->addToRankings({"rain"}, app, "de"), QStringList({"rain"}));
    EXPECT_TRUE(session->addToRankings({"rain"}, app, "de").isEmpty());
    settle();
}

TEST_F(AnalysisSessionTest, ScoreLookupsRunOncePerAppAndStorefront) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"Sleep Sounds · 2", "rain"});
    Pending<bool> first;
    Pending<bool> second;
    // Virtual time runs while the real lookup is answered, so the wait is long enough never to
    // run out however slow the machine is.
    start(session->awaitScoreLookups(app, run, 1e6), first);
    start(session->awaitScoreLookups(app, run, 1e6), second);
    // Both waits share one entry, keyed by the app id and the lower-case storefront, though the
    // run itself holds "US".
    EXPECT_EQ(session->scoreLookups(), QSet<QString>({"42|us"}));
    ASSERT_TRUE(waitFor([&] { return first.outcome.done && second.outcome.done; }));
    // False means that the look-ups were no longer under way when the wait ended; it does not say
    // whether they succeeded.
    EXPECT_FALSE(*first.outcome.value);
    EXPECT_FALSE(*second.outcome.value);
    EXPECT_TRUE(session->scoreLookups().isEmpty());
    EXPECT_EQ(fakes.store.requests("GET", "/lookup").size(), 1);
    // The run's text was "Sleep Sounds · 2", and its top results are found under the cleaned
    // search.
    EXPECT_TRUE(session->searchTops().top("us", "sleep sounds").has_value());
}

TEST_F(AnalysisSessionTest, AWaitThatRunsOutLeavesTheLookupGoing) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"rain"});
    const auto held = std::make_shared<test::Latch>();
    // Replaces the fixture's handler. The answer is held until the latch opens, which keeps the
    // look-up going past any limit on the virtual clock.
    fakes.store.handle("GET", "/lookup", [held](const test::ReceivedRequest&) {
        held->wait();
        return FakeAnswer::json(200, resultsOf({dreamoRecord}));
    });
    Pending<bool> waiting;
    start(session->awaitScoreLookups(app, run, 1), waiting);
    ASSERT_TRUE(waitFor([&] { return waiting.outcome.done; }));
    // The limit of one virtual second is over after a tick, and true reports that the look-up goes
    // on. Giving up the wait does not cancel the work.
    EXPECT_TRUE(*waiting.outcome.value);
    EXPECT_TRUE(session->scoreLookups().contains("42|us"));

    // A wait that comes after finds them running past its bound and answers at once, with time
    // standing still; one may wait for look-ups only as long as they have yet to reach it.
    ticker.stop();
    Pending<bool> again;
    start(session->awaitScoreLookups(app, run, 1), again);
    EXPECT_TRUE(again.outcome.done);
    EXPECT_TRUE(again.outcome.value.value_or(false));
    Pending<bool> longer;
    start(session->awaitScoreLookups(app, run, 1e6), longer);
    // The same look-ups have not yet reached a limit of 1e6 seconds, so this wait goes on until
    // the latch lets the answer through.
    EXPECT_FALSE(longer.outcome.done);
    ticker.start();
    held->countDown();
    EXPECT_TRUE(waitFor([&] { return longer.outcome.done; }));
    EXPECT_TRUE(waitFor([&] { return session->scoreLookups().isEmpty(); }));
}

TEST_F(AnalysisSessionTest, ScoreLookupsEndWhenTheAppStoreCannotBeReached) {
    // Time stands still here: the store search's retry pauses and the wait's own limit never run
    // out, so only the failed requests themselves can end the wait.
    ticker.stop();
    // Nothing listens at the address. A name that does not resolve fails the same way at once;
    // the web client's own tests show it without asking a name server.
    endpoints = AppStoreEndpoints{test::FakeHttpServer::refusingUrl(),
                                  test::FakeHttpServer::refusingUrl()};
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"sleep sounds", "rain", "white noise", "calm"});

    Pending<bool> first;
    start(session->awaitScoreLookups(app, run, 30), first);
    ASSERT_TRUE(waitFor([&] { return first.outcome.done; }));
    EXPECT_FALSE(*first.outcome.value);
    EXPECT_TRUE(session->scoreLookups().isEmpty());
    EXPECT_TRUE(session->popularity().filling().isEmpty());
    EXPECT_TRUE(session->searchTops().filling().isEmpty());

    // A read right after answers at once, without starting the failing look-ups again.
    Pending<bool> again;
    // The failure is remembered for a while, so this read finds nothing to wait for and is done
    // before the loop has turned.
    start(session->awaitScoreLookups(app, run, 30), again);
    EXPECT_TRUE(again.outcome.done);
    EXPECT_TRUE(session->scoreLookups().isEmpty());

    // Once the pause is over, a read tries again.
    clock.advance(AnalysisSession::unreachableLookupPauseSeconds);
    Pending<bool> later;
    start(session->awaitScoreLookups(app, run, 30), later);
    // Shows that new look-ups were really started; a result of false alone would look the same as
    // during the pause.
    EXPECT_EQ(session->scoreLookups(), QSet<QString>({"42|us"}));
    ASSERT_TRUE(waitFor([&] { return later.outcome.done; }));
    EXPECT_FALSE(*later.outcome.value);
    settle();
}

TEST_F(AnalysisSessionTest, ARankCheckFollowsTheRankedSearchesTheUserKept) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    addRun(app, {"sleep sounds", "Rain · 2"});
    app->unfollowSearches({"rain"}, "us");
    // The list joins the run's searches with the app's name and its "Sleep better" text. The
    // removed "rain" is still in it because the run holds it; it is left out only when the
    // rankings are updated after the check.
    EXPECT_EQ(session->followedSearches(*app, "US"),
              QStringList({"sleep sounds", "rain", "dreamo", "sleep better"}));
    EXPECT_TRUE(session->hasUncheckedSearches(*app));
    // The list a check makes is made on a worker, and is the same: with the workers busy it
    // is not there yet. A storefront without a run follows the app's rankings there alone.
    {
        test::PoolHold hold;
        QCoro::Task<QStringList> aside = AnalysisSession::followedSearchesAside(app, "US");
        EXPECT_FALSE(aside.isReady());
        // The workers have to be let go before the task is waited for, since it needs one of them
        // to finish.
        hold.release();
        EXPECT_EQ(test::runTask(std::move(aside)), session->followedSearches(*app, "US"));
    }

    test::runTask(session->checkRanksNow(app, "us"));
    EXPECT_FALSE(session->hasUncheckedSearches(*app));
    const RankingList list = app->rankings().value("us");
    // The fake store puts app 42 first for every term, so each checked search counts as ranked,
    // and only the removed "rain" is missing.
    EXPECT_EQ(list.searches(), QStringList({"sleep sounds", "dreamo", "sleep better"}));
    EXPECT_EQ(list.removed, QStringList({"rain"}));
    EXPECT_FALSE(container->mainContext().hasChanges());
    app->followSearches({"white noise"}, "gb");
    EXPECT_EQ(test::runTask(AnalysisSession::followedSearchesAside(app, "GB")),
              QStringList{"white noise"});
    settle();
}

// The searches a check found the app ranked for are weighed on a worker: a search the user
// removes meanwhile stays removed, and the others are followed once the weighing ends.
TEST_F(AnalysisSessionTest, ASearchRemovedWhileTheRankingsAreWeighedStaysRemoved) {
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    addRun(app, {"sleep sounds", "white noise"});
    // The ranks are checked beforehand through the tracker, so that updateRankings has found
    // positions to weigh.
    test::runTask(session->ranks().check("42", "us", session->followedSearches(*app, "us")));
    // Declared outside the block because it is waited for after the hold has ended and the workers
    // are free again.
    QCoro::Task<void> update;
    {
        test::PoolHold hold;
        update = session->updateRankings(app, "US");
        EXPECT_FALSE(update.isReady());
        // The removal falls between the start and the end of the weighing. The update has to
        // respect the choices as they are when it writes; going by those from its start would
        // bring "white noise" back.
        app->unfollowSearches({"white noise"}, "us");
    }
    test::runTask(std::move(update));
    const RankingList list = app->rankings().value("us");
    EXPECT_EQ(list.searches(), QStringList({"sleep sounds", "dreamo", "sleep better"}));
    EXPECT_EQ(list.removed, QStringList({"white noise"}));
    EXPECT_FALSE(container->mainContext().hasChanges());
    settle();
}

TEST_F(AnalysisSessionTest, GlanceIsReadOncePerDayAndShared) {
    openInMemory();
    const auto first = test::runTask(session->glance("Sleep Sounds", "US"));
    ASSERT_EQ(first.size(), 3);
    // Spaces around the text and its case do not matter: both calls use the key "us|sleep sounds",
    // so the store is asked once.
    const auto again = test::runTask(session->glance(" sleep sounds\t", "us"));
    EXPECT_EQ(again.size(), 3);
    EXPECT_EQ(fakes.store.requests("GET", "/search").size(), 1);
    EXPECT_TRUE(fakes.store.requests("GET", "/search").first().target.contains("country=us"));
    EXPECT_TRUE(session->searchTops().top("US", "Sleep Sounds").has_value());

    // The stored glance carries the day it was read, so the same search asks the store again on
    // the next day.
    clock.setNow(clock.now().addDays(1));
    test::runTask(session->glance("sleep sounds", "us"));
    EXPECT_EQ(fakes.store.requests("GET", "/search").size(), 2);
    EXPECT_EQ(session->glances().value("us|sleep sounds").day, clock.today());
}

TEST_F(AnalysisSessionTest, PlanScoresReadTheSessionStores) {
    openInMemory();
    // Built before anything was read. It sees the glance made below because it looks into the
    // session's own stores instead of keeping results.
    const StoreScores scores(session->ranks(), session->popularity(), session->searchTops());
    EXPECT_TRUE(scores.topResultIds("us", "sleep sounds").isEmpty());
    test::runTask(session->glance("sleep sounds", "us"));
    EXPECT_EQ(scores.topResultIds("us", "sleep sounds"), QStringList({"42", "43", "7"}));
    // A glance fills in the top results only. Popularity and rank come from other reads and stay
    // unknown, which is reported as a missing value and not as zero.
    EXPECT_EQ(scores.popularity("us", "sleep sounds"), std::nullopt);
    EXPECT_EQ(scores.trackedRank("42", "us", "sleep sounds"), std::nullopt);
    EXPECT_EQ(scores.chance("us", "sleep sounds", "42", 1, 80), std::nullopt)
        << "the app's own rating count is not known yet";
}

TEST_F(AnalysisSessionTest, CompetitorKindsNeedASignIn) {
    openInMemory(false);
    // Without a sign-in the answer is an empty result rather than an error, and not a single
    // request goes out.
    const auto kinds = test::runTask(session->judgeCompetitorKinds(Listing(), {}, "kelo-latest"));
    EXPECT_TRUE(kinds.isEmpty());
    EXPECT_TRUE(fakes.account.requests().isEmpty());
}

// An answer that does not come while the test runs: the fake holds it until it is destroyed,
// as a service behind a network that drops every packet would.
FakeAnswer silence() {
    FakeAnswer answer = FakeAnswer::json(200, "{}");
    // Ten minutes, far beyond the one-second request time-out that the test sets.
    answer.delayMs = 600000;
    return answer;
}

TEST_F(AnalysisSessionTest, AnAppStoreThatNeverAnswersStopsItsLookupsLikeARefusedOne) {
    // Time stands still here, so only the requests' own short time-outs can end the look-ups,
    // and the pause after a failure does not run out by itself.
    ticker.stop();
    endpoints = fakes.endpoints();
    // The suggestion address is put under a path of the store fake, so that one request count
    // covers both services.
    endpoints->hintsBaseUrl = fakes.store.url("/hints-host");
    // Long enough for the fake's thread to take each request before its client gives up on it,
    // also with many checked test programs sharing the cores.
    endpoints->requestTimeoutSeconds = 1;
    fakes.store.answer("GET", "/lookup", silence());
    fakes.store.answer("GET", "/search", silence());
    fakes.store.answer("GET", "/hints-host*", silence());
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"sleep sounds", "rain"});

    EXPECT_FALSE(lookUpScores(app, run));
    EXPECT_TRUE(session->scoreLookups().isEmpty());
    EXPECT_FALSE(session->searchTops().ownRatingCount("42", "us"));
    // The request list is filled on the fake's thread, so it is waited for before the count is
    // taken as the base for the comparisons below.
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.store.requests().isEmpty(); }));
    const qsizetype asked = fakes.store.requests().size();

    // Reads right after neither ask the silent services again nor wait for them.
    Pending<bool> again;
    start(session->awaitScoreLookups(app, run, 1e6), again);
    EXPECT_TRUE(again.outcome.done);
    EXPECT_FALSE(*again.outcome.value);
    EXPECT_TRUE(session->scoreLookups().isEmpty());
    // The pause also covers a look-up asked of the store object directly, not only one that goes
    // through the session.
    test::runTask(session->searchTops().ensureLookup("42", "us"));
    EXPECT_EQ(fakes.store.requests().size(), asked);

    // Once the pause is over, a read asks again.
    clock.advance(AnalysisSession::unreachableLookupPauseSeconds);
    // The services are still silent, so this ends without results again; the growing request count
    // shows that they were asked.
    EXPECT_FALSE(lookUpScores(app, run));
    EXPECT_GT(fakes.store.requests().size(), asked);
}

TEST_F(AnalysisSessionTest, AServiceOutOfReachStopsOnlyTheWorkThatAsksIt) {
    // The suggestion service refuses every connection; the store answers.
    endpoints = fakes.endpoints();
    endpoints->hintsBaseUrl = test::FakeHttpServer::refusingUrl();
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"sleep sounds", "rain"});

    EXPECT_FALSE(lookUpScores(app, run));
    EXPECT_TRUE(session->scoreLookups().isEmpty());
    // The store's half ran to its end all the same.
    EXPECT_EQ(session->searchTops().ownRatingCount("42", "us"), 500);
    EXPECT_TRUE(session->searchTops().top("us", "sleep sounds").has_value());
    EXPECT_TRUE(session->searchTops().top("us", "rain").has_value());
}

// The session goes while each kind of its work waits for the store's answer: the work resumes,
// cancelled, while the session and its stores are whole, and what is left ends without them.
TEST_F(AnalysisSessionTest, TheSessionGoesWhileItsWorkWaitsForTheStore) {
    // One latch holds both paths, so a single count-down lets all the waiting answers go.
    const auto released = std::make_shared<test::Latch>();
    fakes.store.hold("GET", "/lookup", released);
    fakes.store.hold("GET", "/search", released);
    openInMemory();
    const auto app = addApp("42", "Dreamo");
    const auto run = addRun(app, {"sleep sounds", "rain"});
    WatchedApp watched;
    watched.appId = "43";
    watched.storefront = "us";
    watched.name = "Noctis";
    watched.addedAt = clock.now();
    session->watch().setApps({watched});
    session->watch().setLoaded(true);

    struct Work {
        const char* name;
        std::function<QCoro::Task<void>()> start;
    };
    // The first entry is a lambda that is itself a coroutine, and it reaches its captures through
    // the closure object. The list therefore has to live until the work has ended, and the loop
    // below takes each entry by reference.
    const std::vector<Work> works{
        {"score look-ups",
         [&]() -> QCoro::Task<void> { co_await session->awaitScoreLookups(app, run, 1e6); }},
        {"a rank check", [&] { return session->checkRanksNow(app, "us"); }},
        {"a competitor's details", [&] { return session->competitors().loadDetail("7", "us"); }},
        {"a competitor check",
         [&] { return session->market().checkDaily("42", "us", {"43"}, true); }},
        {"a watch check", [&] { return session->watch().check(std::nullopt, true); }},
    };
    // Held by pointer because an event loop cannot be moved, and because the tasks keep the
    // addresses while the vector grows.
    std::vector<std::unique_ptr<Pending<void>>> pending;
    for (const Work& work : works) {
        pending.push_back(std::make_unique<Pending<void>>());
        start(work.start(), *pending.back());
    }
    // The look-up of the app's facts, the competitor's details, its check and the watch check
    // wait at the store's look-up; the search tops and the rank check at its search.
    ASSERT_TRUE(waitFor([&] {
        return fakes.store.requests("GET", "/lookup").size() >= 4 &&
               fakes.store.requests("GET", "/search").size() >= 2;
    }));

    // Only the session goes here. The container, the app and the run stay, and the fixture's
    // destructor will find no session to settle.
    session.reset();
    // The held answers come to no one; whatever was left to wait for a worker ends without the
    // session.
    released->countDown();
    // Each piece of work has to reach its end, with or without an error; the name in the message
    // tells which one was left hanging.
    for (std::size_t index = 0; index < works.size(); ++index) {
        EXPECT_TRUE(waitFor([&] { return pending[index]->outcome.done; })) << works[index].name;
    }
}

} // namespace
} // namespace vantora
