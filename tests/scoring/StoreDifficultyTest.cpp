/*
 * Checks when storeDifficulty gives a score: not for a search without stored top results, nor
 * while the search is being asked about. It also checks that the result says whether the apps'
 * aims went into it. One SearchTopStore is moved through these states by hand.
 */
#include <gtest/gtest.h>

#include "appstore/SearchTopStore.h"
#include "scoring/StoreDifficulty.h"
#include "support/AppStoreTestSupport.h"

namespace vantora {
namespace {

SearchTop topOf(const QString& date) {
    SearchTop top;
    top.date = date;
    for (const char* name : {"Tide Chart Pro", "Fishing Log"}) {
        // The list is empty only on the first pass, so the apps get ids "1" and "2", the ones the
        // aims below refer to.
        const QString id = top.entries.isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
        top.entries.append({id, QString::fromUtf8(name), 1000, QStringLiteral("Weather"),
                            QStringLiteral("About ") + QString::fromUtf8(name)});
        top.names.append(QString::fromUtf8(name));
    }
    top.resultCount = 2;
    return top;
}

class StoreDifficultyTest : public test::AppStoreClientTest {
protected:
    StoreDifficultyTest()
        : store(client.get(), cache) {}

    SearchTopStore store;
};

TEST_F(StoreDifficultyTest, DifficultyWaitsWhileTheSearchIsJudged) {
    EXPECT_FALSE(storeDifficulty(store, "us", "tide chart"));
    store.setTops({{"us|tide chart", topOf("2026-12-01")}});
    const auto unjudged = storeDifficulty(store, "us", "Tide Chart");
    ASSERT_TRUE(unjudged);
    EXPECT_FALSE(unjudged->judged);

    // Asking hides even the unjudged score that was there a moment ago.
    store.setAsking({"us|tide chart"});
    EXPECT_FALSE(storeDifficulty(store, "us", "tide chart"));
    store.setAims({{"us|tide chart",
                    {{"1", AimAnswer{0.9, "2026-12-01"}}, {"2", AimAnswer{0.1, "2026-12-01"}}}}});
    store.setAsking({});
    const auto judged = storeDifficulty(store, "us", "tide chart");
    ASSERT_TRUE(judged);
    EXPECT_TRUE(judged->judged);
    // Only entries and names go into the score, so a top with an empty date serves as well.
    EXPECT_EQ(*judged, Difficulty::score(topOf("").entries, topOf("").names, "tide chart",
                                         {{"1", 0.9}, {"2", 0.1}}));
}

} // namespace
} // namespace vantora
