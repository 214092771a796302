/*
 * Checks the session object that starts explorations, tracks their progress and saves the finished
 * ones to a store on disk. A start sets the running name and storefront at once; the run then goes
 * on against the fake App Store until runEnded, after which the tests read the saved exploration
 * from the model container. Failed and cancelled runs save nothing. The last test needs neither
 * store nor server and checks the wording of steps and names directly.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <qcorosignal.h>

#include "explore/ExploreSession.h"
#include "explore/FollowedSearches.h"
#include "model/AnalysisRun.h"
#include "model/Exploration.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/AppStoreTestSupport.h"
#include "support/SuggestionService.h"
#include "support/TestHome.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::ReceivedRequest;

QByteArray appsAnswer(const QList<std::pair<qint64, QString>>& apps) {
    QJsonArray results;
    for (const auto& [id, name] : apps) {
        results.append(QJsonObject{{"trackId", id},
                                   {"trackName", name},
                                   {"description", "Calm noise machine."},
                                   {"genres", QJsonArray{"Health & Fitness"}},
                                   {"userRatingCount", 10}});
    }
    return QJsonDocument(QJsonObject{{"resultCount", results.size()}, {"results", results}})
        .toJson(QJsonDocument::Compact);
}

// The signal is awaited only while a run is going: once it has been sent, waiting for it would not
// end.
QCoro::Task<void> runEnded(ExploreSession* session) {
    if (session->isRunning()) {
        co_await qCoro(session, &ExploreSession::runEnded);
    }
}

class ExploreSessionTest : public test::AppStoreClientTest {
protected:
    ExploreSessionTest() {
        // Two terms find the same two apps and every other term gets a valid empty answer, so a
        // niche run ends up with apps 1 and 99.
        server.handle("GET", "/search", [](const ReceivedRequest& request) {
            const QString term = request.queryValue("term");
            if (term == "white noise" || term == "noise") {
                return FakeAnswer::json(200, appsAnswer({{1, "Hush Noise"}, {99, "Rainy"}}));
            }
            return FakeAnswer::json(200, appsAnswer({}));
        });
        server.answer("GET", "/lookup",
                      FakeAnswer::json(200, appsAnswer({{99, "Rainy – white noise"}})));
        test::serveSuggestions(server, {{"white noise ", {"white noise baby"}}});
    }

    // The path stays the same within a test, so a container opened a second time reads what the
    // first one wrote.
    static QString storePath() { return test::TestHome::path() + "/store/default.store"; }

    void openStore() {
        // The session was built on a reference to the container, so it has to go before the
        // container is replaced.
        session.reset();
        container = ModelContainer::open(Schema::current(), storePath());
        session = std::make_unique<ExploreSession>(*container, *client);
    }

    void waitForEnd() { runVirtual(runEnded(session.get())); }

    QList<std::shared_ptr<Exploration>> saved() {
        return container->mainContext().fetch<Exploration>();
    }

    // Declared before the session and so destroyed after it, for the same reason that openStore
    // resets the session first.
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<ExploreSession> session;
};

TEST_F(ExploreSessionTest, ANicheRunIsSavedAndReadsBackAfterReopening) {
    openStore();
    session->start("White  noise", "US", ExploreMode::rankedFor);
    // Words always explore the niche.
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(session->runningMode(), ExploreMode::niche);
    // The name has its white space collapsed and keeps its capital, while the seed saved below
    // keeps the text as typed.
    EXPECT_EQ(session->runningName(), "White noise");
    EXPECT_EQ(session->runningStorefront(), "us");
    EXPECT_EQ(session->message(), "Starting");

    // A second start while one runs changes nothing.
    session->start("sleep", "gb", ExploreMode::niche);
    EXPECT_EQ(session->runningName(), "White noise");

    waitForEnd();
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(session->message(), "Done");
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(session->runningName(), std::nullopt);
    EXPECT_EQ(session->runningStorefront(), std::nullopt);
    EXPECT_EQ(session->currentStep(), 2);
    // The log holds the latest message of a step: "Found 2 apps" has replaced "Searching the store
    // for apps", which belongs to step 0 too.
    EXPECT_EQ(session->stepLog().value(0), "Found 2 apps ranking for those searches");
    EXPECT_TRUE(session->stepLog().value(2).startsWith("Collecting searches"));
    ASSERT_TRUE(session->pendingOpen());
    const QUuid id = *session->pendingOpen();
    const std::optional<ExploreResults> results = saved().value(0)->results();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->apps.size(), 2);

    openStore();
    const auto reread = saved();
    ASSERT_EQ(reread.size(), 1);
    EXPECT_EQ(reread[0]->id(), id);
    EXPECT_EQ(reread[0]->name(), "White noise");
    EXPECT_EQ(reread[0]->seed(), "White  noise");
    EXPECT_EQ(reread[0]->storefront(), "us");
    EXPECT_EQ(reread[0]->results(), results);
}

TEST_F(ExploreSessionTest, ARankedForRunIsOpenedAgainForADayInsteadOfRerun) {
    openStore();
    // This app becomes the one entry of ownApps below, and its followed search must turn up among
    // the searches sent to the store.
    auto mine = std::make_shared<TrackedApp>("5", "Mine", "Me", "us", "", "", "", std::nullopt);
    container->mainContext().insert(mine);
    auto run = std::make_shared<AnalysisRun>();
    run->setId(QUuid::createUuid());
    run->setCreatedAt(clock.now());
    run->setStorefront("US");
    mine->appendRun(run);
    RankingList followed;
    followed.add({"white noise fan"}, true, "2026-03-01");
    mine->setRankingsJSON(
        QJsonDocument(QJsonObject{{"us", followed.toJson()}}).toJson(QJsonDocument::Compact));
    // The rankings are filed under "us" while the run says "US"; this shows that the two still
    // meet before the session relies on it.
    EXPECT_EQ(followedSearches(*mine, *run), QStringList{"white noise fan"});
    QList<std::pair<QString, QString>> tops;
    session->setOnTop([&tops](const QString& storefront, const QString& search, const SearchTop&) {
        tops.append({storefront, search});
    });

    session->start("https://apps.apple.com/us/app/rainy/id99", "US", ExploreMode::rankedFor);
    // The app's name is not known before the lookup, so the running name is general. The saved one
    // says "Rainy", the part before the dash.
    EXPECT_EQ(session->runningName(), "Keywords it ranks for");
    waitForEnd();
    ASSERT_EQ(session->message(), "Done") << session->errorMessage().value_or("").toStdString();
    const auto first = saved();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0]->name(), "Keywords Rainy ranks for");
    const ExploreResults results = first[0]->results().value();
    ASSERT_TRUE(results.rankedFor);
    EXPECT_EQ(results.rankedFor->ownApps, (QMap<QString, QString>{{"5", "Mine"}}));
    QStringList searched;
    for (const ReceivedRequest& request : server.requests("GET", "/search")) {
        searched.append(request.queryValue("term"));
    }
    EXPECT_TRUE(searched.contains("white noise fan")) << searched.join('|').toStdString();
    ASSERT_FALSE(tops.isEmpty());
    EXPECT_EQ(tops[0].first, "us");

    // Cleared so that the value checked below can only come from the second start.
    session->setPendingOpen(std::nullopt);
    const qsizetype requests = server.requests().size();
    // The link with "US" and the plain id with "us" mean the same app and storefront, so the saved
    // run is offered at once: nothing runs and no request is sent.
    session->start("99", "us", ExploreMode::rankedFor);
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(session->pendingOpen(), first[0]->id());
    EXPECT_EQ(server.requests().size(), requests);

    // Another storefront, or a day and a second later, runs again.
    clock.advance(86'401);
    session->start("99", "us", ExploreMode::rankedFor);
    EXPECT_TRUE(session->isRunning());
    waitForEnd();
    EXPECT_EQ(saved().size(), 2);
}

TEST_F(ExploreSessionTest, AFailureOrACancellationSavesNothing) {
    openStore();
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsAnswer({})));
    session->start("99", "us", ExploreMode::rankedFor);
    waitForEnd();
    EXPECT_EQ(session->message(), "Failed");
    EXPECT_TRUE(session->errorMessage().value_or("").startsWith("Could not look up the app: "));
    int changes = 0;
    // Counting the signals shows that clearing an error notifies once and that clearing again
    // stays silent.
    QObject::connect(session.get(), &ExploreSession::changed, [&changes] { ++changes; });
    session->clearError();
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(changes, 1);
    session->clearError();
    EXPECT_EQ(changes, 1);

    session->start("white noise", "us", ExploreMode::niche);
    // Cancelling is a request that the run still has to act on, so "Cancelled" appears only after
    // the wait for its end.
    session->cancel();
    EXPECT_EQ(session->message(), "Cancelling");
    waitForEnd();
    EXPECT_EQ(session->message(), "Cancelled");
    EXPECT_FALSE(session->isRunning());
    EXPECT_TRUE(saved().isEmpty());

    // Blank text starts nothing.
    session->start(" \n ", "us", ExploreMode::niche);
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(session->message(), "Cancelled");
}

TEST(ExploreSessionNames, StepsAndNamesFollowTheMessagesAndSeeds) {
    // Messages are told apart by how they begin, and case matters: the "Collecting" entry is
    // shorter than the message a run sends and still has its step, while "found 3" in lower case
    // has none.
    const QList<std::pair<QString, std::optional<int>>> steps{
        {"Looking up the app", 0},
        {"Searching the store for apps", 0},
        {"Found 3 apps ranking for those searches", 0},
        {"Reading App Store autocomplete", 1},
        {"Collecting searches from their names", 2},
        {"Checking where it ranks", 2},
        {"Starting", std::nullopt},
        {"found 3", std::nullopt},
    };
    for (const auto& [message, step] : steps) {
        EXPECT_EQ(ExploreSession::stepIndex(message), step) << message.toStdString();
    }

    const ExploreSeed app = ExploreSeed::parse("99");
    struct Case {
        ExploreSeed seed;
        QString typed;
        std::optional<QString> about;
        ExploreMode mode;
        QString name;
    };
    // For words the name is the typed text with single spaces. For an app it comes from the app's
    // own name, cut at the dash, and falls back to a general wording when that name is absent.
    const QList<Case> cases{
        {ExploreSeed::parse(" rain  sounds "), " rain  sounds ", std::nullopt,
         ExploreMode::niche, "rain sounds"},
        {app, "99", "Rainy - sleep sounds", ExploreMode::niche, "Apps like Rainy"},
        {app, "99", "Rainy - sleep sounds", ExploreMode::rankedFor, "Keywords Rainy ranks for"},
        {app, "99", std::nullopt, ExploreMode::niche, "Apps like this one"},
        {app, "99", std::nullopt, ExploreMode::rankedFor, "Keywords this app ranks for"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExploreSession::runName(c.seed, c.typed, c.about, c.mode), c.name);
    }
}

} // namespace
} // namespace vantora
