#include <gtest/gtest.h>

#include "appstore/SearchTopStore.h"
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

// The score stores and rank tracker as a fresh start of the program finds them: everything on
// disk from an earlier run, nothing in memory.
class PlanLookupsTest : public test::AppStoreClientTest {
protected:
    PlanLookupsTest() {
        RankTracker earlierRanks(client, ranksFolder());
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
        earlierPopularity.waitForDisk();

        SearchTopStore earlierTops(client.get(), cache);
        SearchTop top;
        top.date = "2026-02-28";
        top.entries = {{"1", "Timer One", 5000, "Productivity", ""},
                       {"123", "Focus Timer", 300, "Productivity", ""}};
        top.names = {"Timer One", "Focus Timer"};
        top.resultCount = 2;
        earlierTops.fillTopResults(top, "us", "timer");
        earlierTops.waitForDisk();

        server.answer("GET", "/lookup",
                      FakeAnswer::json(200, R"({"resultCount":1,"results":[{"trackId":123,)"
                                            R"("trackName":"Focus Timer","userRatingCount":80}]})"));
    }

    static QString ranksFolder() { return test::TestHome::path() + "/ranks"; }

    RankTracker ranks{client, ranksFolder()};
    PopularityStore popularity{client.get(), cache};
    SearchTopStore tops{client.get(), cache};
    StoreScores scores{ranks, popularity, tops};
};

TEST_F(PlanLookupsTest, ScoresAreAbsentUntilTheStoredOnesAreLoaded) {
    EXPECT_EQ(scores.popularity("us", "timer"), std::nullopt);
    EXPECT_EQ(scores.difficulty("us", "timer"), std::nullopt);
    EXPECT_EQ(scores.trackedRank("123", "us", "timer"), std::nullopt);
    EXPECT_TRUE(scores.topResultIds("us", "timer").isEmpty());

    runVirtual(PlanExporter::prepareLookups("123", "us", {"timer", "focus"}, ranks, popularity,
                                            tops));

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
    EXPECT_EQ(scores.chance("us", "focus", "123", std::nullopt, 70), std::nullopt);
}

TEST_F(PlanLookupsTest, NoChanceWithoutTheAppsOwnRatingCount) {
    server.answer("GET", "/lookup", FakeAnswer::json(200, R"({"resultCount":0,"results":[]})"));
    runVirtual(PlanExporter::prepareLookups("123", "us", {"timer"}, ranks, popularity, tops));
    EXPECT_TRUE(scores.difficulty("us", "timer").has_value());
    EXPECT_EQ(scores.chance("us", "timer", "123", 4, 70), std::nullopt);
}

} // namespace
} // namespace vantora
