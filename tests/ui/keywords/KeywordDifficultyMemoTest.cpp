#include <gtest/gtest.h>

#include "appstore/SearchTopStore.h"
#include "scoring/StoreDifficulty.h"
#include "ui/domain/KeywordDifficultyMemo.h"

namespace vantora {
namespace {

SearchTop keywordMemoTop(qint64 biggest) {
    SearchTop top;
    top.date = QStringLiteral("2026-03-05");
    for (int place = 0; place < 10; ++place) {
        top.entries.append({QString::number(100 + place),
                            QStringLiteral("Habit Tracker %1").arg(place), biggest / (place + 1),
                            QStringLiteral("Health"), QString()});
        top.names.append(top.entries.last().name);
    }
    top.resultCount = 10;
    return top;
}

TEST(KeywordDifficultyMemoTest, ANewTopIsWantedOnceWorkedOutAwayAndThenRemembered) {
    SearchTopStore store(nullptr, nullptr);
    const QString key =
        SearchTopStore::searchKey(QStringLiteral("us"), QStringLiteral("habit tracker"));
    store.setTops({{key, keywordMemoTop(90000)}});
    KeywordDifficultyMemo memo;

    bool known = true;
    EXPECT_FALSE(memo.difficulty(store, key, QStringLiteral("habit tracker"), &known));
    EXPECT_FALSE(known);
    memo.difficulty(store, key, QStringLiteral("habit tracker"), &known);
    // Asked for twice, listed once until the list is taken; asked again after, listed again.
    const QList<KeywordDifficultyMemo::Wanted> wanted = memo.takeWanted();
    ASSERT_EQ(wanted.size(), 1);
    EXPECT_TRUE(memo.takeWanted().isEmpty());
    memo.difficulty(store, key, QStringLiteral("habit tracker"), &known);
    EXPECT_EQ(memo.takeWanted().size(), 1);
    // The inputs are gathered from the store's tables as copied; a search whose top results
    // are gone by then has nothing to work out, and one listed twice is worked out once.
    EXPECT_TRUE(KeywordDifficultyMemo::jobs(wanted, {}, store.aims()).isEmpty());
    const QList<KeywordDifficultyMemo::Job> jobs =
        KeywordDifficultyMemo::jobs(wanted + wanted, store.tops(), store.aims());
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first().search, QStringLiteral("habit tracker"));

    memo.store(KeywordDifficultyMemo::workOut(jobs));
    const auto score = memo.difficulty(store, key, QStringLiteral("habit tracker"), &known);
    EXPECT_TRUE(known);
    EXPECT_EQ(score, storeDifficulty(store, QStringLiteral("us"), QStringLiteral("habit tracker")));

    // The same top results read again (new lists, equal contents) keep it.
    store.setTops({{key, keywordMemoTop(90000)}});
    EXPECT_EQ(memo.difficulty(store, key, QStringLiteral("habit tracker"), &known), score);
    EXPECT_TRUE(known);

    // New top results make the remembered score stale.
    store.setTops({{key, keywordMemoTop(400)}});
    EXPECT_FALSE(memo.difficulty(store, key, QStringLiteral("habit tracker"), &known));
    EXPECT_FALSE(known);

    // Without top results there is nothing to work out.
    const QString sleep = SearchTopStore::searchKey(QStringLiteral("us"), QStringLiteral("sleep"));
    EXPECT_FALSE(memo.difficulty(store, sleep, QStringLiteral("sleep"), &known));
    EXPECT_TRUE(known);
}

// Worked out at once, a difficulty is the store's own and follows the store's top results; one
// whose inputs did not change is the one remembered, and a search without top results has none.
TEST(KeywordDifficultyMemoTest, ADifficultyAskedForNowFollowsTheStoresTopResults) {
    SearchTopStore store(nullptr, nullptr);
    const QString search = QStringLiteral("habit tracker");
    const QString key = SearchTopStore::searchKey(QStringLiteral("us"), search);
    KeywordDifficultyMemo memo;
    for (const qint64 biggest : {qint64(90000), qint64(400), qint64(2000000)}) {
        SCOPED_TRACE(biggest);
        store.setTops({{key, keywordMemoTop(biggest)}});
        const auto now = memo.difficultyNow(store, QStringLiteral("us"), search);
        ASSERT_TRUE(now);
        EXPECT_EQ(now, storeDifficulty(store, QStringLiteral("us"), search));
        bool known = false;
        EXPECT_EQ(memo.difficulty(store, key, search, &known), now);
        EXPECT_TRUE(known);
    }
    EXPECT_FALSE(memo.difficultyNow(store, QStringLiteral("us"), QStringLiteral("sleep")));
}

} // namespace
} // namespace vantora
