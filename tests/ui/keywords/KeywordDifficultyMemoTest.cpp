#include <gtest/gtest.h>

#include <functional>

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

// A copy made aside finds wanted searches on another thread and hands them back: each search
// is listed once, and one the memo listed when the copy was made but has handed out since is
// not listed again, whatever happened to the memo's list meanwhile.
TEST(KeywordDifficultyMemoTest, SearchesACopyFindsWantedAreListedOnceWhateverTheListDidMeanwhile) {
    SearchTopStore store(nullptr, nullptr);
    const auto keyOf = [](const char* search) {
        return SearchTopStore::searchKey(QStringLiteral("us"), QString::fromUtf8(search));
    };
    store.setTops({{keyOf("habit"), keywordMemoTop(900)},
                   {keyOf("goal"), keywordMemoTop(800)},
                   {keyOf("streak"), keywordMemoTop(700)}});
    const auto ask = [&](KeywordDifficultyMemo& memo, const char* search) {
        bool known = true;
        memo.difficulty(store.asking(), store.aims(), keyOf(search),
                        &*store.tops().constFind(keyOf(search)), QString::fromUtf8(search), &known);
    };
    const auto searches = [](const QList<KeywordDifficultyMemo::Wanted>& wanted) {
        QStringList texts;
        for (const KeywordDifficultyMemo::Wanted& one : wanted) {
            texts.append(one.search);
        }
        return texts;
    };
    struct Case {
        const char* meanwhile;
        // What the memo does between the copy and the hand-over.
        std::function<void(KeywordDifficultyMemo&)> change;
        QStringList listed;
    };
    const QList<Case> cases{
        {"nothing", [](KeywordDifficultyMemo&) {}, {"habit", "goal", "streak"}},
        {"its list taken", [](KeywordDifficultyMemo& memo) { memo.takeWanted(); },
         {"goal", "streak"}},
        {"a search added", [&](KeywordDifficultyMemo& memo) { ask(memo, "streak"); },
         {"habit", "streak", "goal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        KeywordDifficultyMemo memo;
        ask(memo, "habit");
        KeywordDifficultyMemo copy = memo.copyAside();
        ask(copy, "habit");
        ask(copy, "goal");
        ask(copy, "streak");
        c.change(memo);
        memo.wantAsFoundBy(std::move(copy));
        EXPECT_EQ(searches(memo.takeWanted()), c.listed);
        // Taken, the list is empty and asks list afresh.
        ask(memo, "goal");
        EXPECT_EQ(searches(memo.takeWanted()), QStringList{"goal"});
    }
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
