/*
 * Checks that scores saved by an earlier run of the program are loaded before a plan is exported.
 * The fixture writes ranks, popularity and top results to disk through short-lived stores, while
 * the stores under test share the same folders and begin empty. prepareLookups fills those from
 * disk and asks the server for the app's own rating count, after which StoreScores can answer.
 * exportWhenLoaded does the same before writing a file, and must notice when the analysis
 * disappears in the meantime.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "appstore/SearchTopStore.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/FileWriting.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "platform/UserDefaults.h"
#include "publish/PlanExporter.h"
#include "publish/StoreScores.h"
#include "scoring/PopularitySignals.h"
#include "scoring/PopularityStore.h"
#include "support/AppStoreTestSupport.h"
#include "support/TestHome.h"
#include "tracking/RankTracker.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::runTask;

// The wait for exports that need no delay: it finishes without suspending.
QCoro::Task<void> noWait() {
    co_return;
}

// A score lookup during which the user deletes the analysis.
QCoro::Task<void> deleteWhileWaiting(ModelContext* context, std::shared_ptr<AnalysisRun> run) {
    // Both parameters are copied into the coroutine, so they stay valid even after the callable
    // that started it is gone.
    context->remove(run);
    co_return;
}

// The score stores and rank tracker as a fresh start of the program finds them: everything on
// disk from an earlier run, nothing in memory.
class PlanLookupsTest : public test::AppStoreClientTest {
protected:
    // The member stores are constructed before this body runs, so they exist before the files do.
    // The tests therefore depend on the stores reading from disk when asked, not when they are
    // constructed.
    PlanLookupsTest() {
        RankTracker earlierRanks(client, ranksFolder());
        // Two days with different ranks, 9 and then 4, so a test can tell the latest from the
        // first.
        earlierRanks.setPoints({{"123", {RankPoint{"2026-02-27", "us", "timer", 9},
                                         RankPoint{"2026-02-28", "us", "timer", 4}}}});
        earlierRanks.save("123");

        PopularityStore earlierPopularity(client.get(), cache);
        PopularitySignals evidence;
        evidence.term = "timer";
        evidence.minPrefix = 2;
        evidence.posMin = 1;
        evidence.nFull = 10;
        evidence.date = "2026-02-28";
        earlierPopularity.record(evidence, "us", "timer");
        // The record has to be on disk before another store looks for it, so pending writes are
        // waited for here and again for the top results.
        earlierPopularity.waitForDisk();

        SearchTopStore earlierTops(client.get(), cache);
        SearchTop top;
        top.date = "2026-02-28";
        // App 123 is in second place, behind a competitor with many more ratings.
        top.entries = {{"1", "Timer One", 5000, "Productivity", ""},
                       {"123", "Focus Timer", 300, "Productivity", ""}};
        top.names = {"Timer One", "Focus Timer"};
        top.resultCount = 2;
        earlierTops.fillTopResults(top, "us", "timer");
        earlierTops.waitForDisk();

        // The rating count of 80 is the one thing that comes from the server and not from disk.
        // Without it no chance can be worked out.
        server.answer("GET", "/lookup",
                      FakeAnswer::json(200, R"({"resultCount":1,"results":[{"trackId":123,)"
                                            R"("trackName":"Focus Timer","userRatingCount":80}]})"));
    }

    static QString ranksFolder() { return test::TestHome::path() + "/ranks"; }
    static QString exportPath() { return test::TestHome::path() + "/out/plan.json"; }

    // App 123 with one analysis in the storefront that judged "timer".
    std::shared_ptr<AnalysisRun> addAnalysedApp() {
        auto app = std::make_shared<TrackedApp>("123", "Focus Timer", "Maker", "us", "", "", "",
                                                std::nullopt);
        store->mainContext().insert(app);
        AnalysisResults results;
        results.listing.appId = "123";
        results.listing.country = "us";
        results.listing.name = "Focus Timer";
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = "kelo:kelo-latest";
        results.generatedAt = clock.now();
        auto run = std::make_shared<AnalysisRun>(results);
        store->mainContext().insert(run);
        ScoredKeyword keyword;
        keyword.id = QUuid::createUuid();
        keyword.candidate.text = "timer";
        keyword.candidate.source = "M";
        keyword.judgment.intent = 0.9;
        keyword.judgment.realism = 3;
        keyword.judgment.kind = "generic_category";
        auto result = std::make_shared<KeywordResult>(keyword);
        store->mainContext().insert(result);
        run->appendKeyword(result);
        app->appendRun(run);
        // Kept so that exportWhenLoaded can pass the app's id; call this helper before that one.
        m_app = app;
        return run;
    }

    // Hands over ids instead of the objects, so the exporter has to look both models up in the
    // context and can find that one was deleted. Returns nothing on success, or the reason for the
    // failure.
    std::optional<QString> exportWhenLoaded(const std::shared_ptr<AnalysisRun>& run,
                          std::function<QCoro::Task<void>()> wait) {
        return runVirtual(PlanExporter::exportWhenLoaded(
            store->mainContext(), m_app->persistentId(), run->persistentId(), defaults, exportPath(),
            std::move(wait), ranks, popularity, tops));
    }

    std::unique_ptr<ModelContainer> store = ModelContainer::inMemory(Schema::current());
    std::shared_ptr<TrackedApp> m_app;

    // These read the same folders the constructor wrote to. They must stay above scores, which is
    // built from them, as members are initialised in the order they are declared.
    RankTracker ranks{client, ranksFolder()};
    PopularityStore popularity{client.get(), cache};
    SearchTopStore tops{client.get(), cache};
    StoreScores scores{ranks, popularity, tops};
    UserDefaults defaults{test::TestHome::path() + QStringLiteral("/defaults.ini")};
};

TEST_F(PlanLookupsTest, ScoresAreAbsentUntilTheStoredOnesAreLoaded) {
    // Asking for a score does not start a load: before prepareLookups, the stored values are
    // simply absent.
    EXPECT_EQ(scores.popularity("us", "timer"), std::nullopt);
    EXPECT_EQ(scores.difficulty("us", "timer"), std::nullopt);
    EXPECT_EQ(scores.trackedRank("123", "us", "timer"), std::nullopt);
    EXPECT_TRUE(scores.topResultIds("us", "timer").isEmpty());

    // On real time: the app's own lookup is waited for on the clock, and virtual time would run
    // that wait out before a loaded machine has answered the request.
    runTask(PlanExporter::prepareLookups("123", "us", {"timer", "focus"}, ranks, popularity, tops));

    // Only presence and range are checked for the computed scores, so tuning a formula does not
    // break this test.
    EXPECT_TRUE(scores.popularity("us", "timer").has_value());
    const std::optional<qint64> difficulty = scores.difficulty("us", "timer");
    ASSERT_TRUE(difficulty.has_value());
    EXPECT_GE(*difficulty, 0);
    EXPECT_LE(*difficulty, 100);
    // The latest day's rank, not the first.
    EXPECT_EQ(scores.trackedRank("123", "us", "timer"), 4);
    EXPECT_EQ(scores.topResultIds("us", "timer"), QStringList({"1", "123"}));
    EXPECT_EQ(tops.ownRatingCount("123", "us"), 80);
    EXPECT_TRUE(scores.chance("us", "timer", "123", 4, 70).has_value());
    // A search with nothing stored stays without scores.
    EXPECT_EQ(scores.popularity("us", "focus"), std::nullopt);
    // "focus" was prepared along with "timer", so it is absent because nothing is stored for it,
    // not because it was never asked for.
    EXPECT_EQ(scores.chance("us", "focus", "123", std::nullopt, 70), std::nullopt);
}

TEST_F(PlanLookupsTest, NoChanceWithoutTheAppsOwnRatingCount) {
    // Replaces the fixture's answer with one that does not find the app. Difficulty needs only the
    // stored top results and must survive; chance also needs the app's own rating count and must
    // not.
    server.answer("GET", "/lookup", FakeAnswer::json(200, R"({"resultCount":0,"results":[]})"));
    runVirtual(PlanExporter::prepareLookups("123", "us", {"timer"}, ranks, popularity, tops));
    EXPECT_TRUE(scores.difficulty("us", "timer").has_value());
    EXPECT_EQ(scores.chance("us", "timer", "123", 4, 70), std::nullopt);
}

TEST_F(PlanLookupsTest, AFileExportLoadsTheStoredScoresFirst) {
    const auto run = addAnalysedApp();
    ASSERT_EQ(exportWhenLoaded(run, noWait), std::nullopt);
    const QByteArray saved = readWholeFile(exportPath()).value_or(QByteArray());
    // The rank of 4 can only come from the stored points, as the top results would have given 2.
    // This shows that the tracked rank is loaded and preferred.
    EXPECT_TRUE(saved.contains("\"rank\" : 4")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("\"difficulty\" : null"));
    EXPECT_FALSE(saved.contains("\"popularity\" : null"));
}

TEST_F(PlanLookupsTest, AnAnalysisDeletedDuringTheWaitExportsNothing) {
    const auto run = addAnalysedApp();
    ModelContext* context = &store->mainContext();
    // The lambda is not a coroutine itself; it passes its captures on as arguments. The run object
    // is still held by this test after its removal, so the exporter must notice the deletion
    // through the context.
    EXPECT_EQ(exportWhenLoaded(run, [context, run] { return deleteWhileWaiting(context, run); }),
              QStringLiteral("The app or its analysis was deleted while the plan was prepared."));
    EXPECT_FALSE(QFile::exists(exportPath()));
}

} // namespace
} // namespace vantora
