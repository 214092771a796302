#include <gtest/gtest.h>

#include <memory>

#include <QTemporaryDir>

#include "appstore/SearchTopStore.h"
#include "model/DiskCache.h"
#include "scoring/PopularityStore.h"
#include "ui/keywords/KeywordSearchKeys.h"

namespace vantora {
namespace {

SearchTop keywordKeysTop(const QString& date) {
    SearchTop top;
    top.date = date;
    top.entries.append({QStringLiteral("100"), QStringLiteral("Habit Tracker"), 900,
                        QStringLiteral("Health"), QString()});
    top.names.append(top.entries.last().name);
    top.resultCount = 1;
    return top;
}

TEST(KeywordSearchKeysTest, ARowsKeysMatchEveryStoreAndFollowTheTopsAsTheyAreReplaced) {
    KeywordRow row;
    row.text = QStringLiteral("  Habit Tracker · title / subtitle candidate");
    const KeywordSearchKeys keys = KeywordSearchKeys::of(row, QStringLiteral("US"));
    EXPECT_EQ(keys.search, QStringLiteral("habit tracker"));
    // One key serves the top results, the difficulties and the suggestion signals.
    EXPECT_EQ(keys.store, SearchTopStore::searchKey(QStringLiteral("US"), keys.search));
    EXPECT_EQ(keys.store, PopularityStore::signalKey(QStringLiteral("US"), keys.search));

    QTemporaryDir folder;
    SearchTopStore store(nullptr, std::make_shared<DiskCache>(folder.path()));
    EXPECT_EQ(keys.topIn(store), nullptr);
    const QString other = SearchTopStore::searchKey(QStringLiteral("us"), QStringLiteral("sleep"));
    // Each replacement of the tops, with more or fewer searches, is read afresh.
    const QList<std::pair<QHash<QString, SearchTop>, QString>> steps{
        {{{keys.store, keywordKeysTop(QStringLiteral("2026-03-05"))}}, "2026-03-05"},
        {{{other, keywordKeysTop(QStringLiteral("2026-03-01"))},
          {keys.store, keywordKeysTop(QStringLiteral("2026-03-06"))}},
         "2026-03-06"},
        {{{other, keywordKeysTop(QStringLiteral("2026-03-01"))}}, QString()},
        {{{keys.store, keywordKeysTop(QStringLiteral("2026-03-07"))}}, "2026-03-07"},
    };
    for (const auto& [tops, date] : steps) {
        store.setTops(tops);
        const SearchTop* top = keys.topIn(store);
        EXPECT_EQ(top ? top->date : QString(), date);
        EXPECT_EQ(keys.topIn(store), top);
    }
    // So is each top filled in one by one, however far the table grows meanwhile.
    store.fillTopResults(keywordKeysTop(QStringLiteral("2026-03-08")), QStringLiteral("us"),
                         QStringLiteral("habit tracker"));
    EXPECT_EQ(keys.topIn(store)->date, QStringLiteral("2026-03-08"));
    for (int search = 0; search < 300; ++search) {
        store.fillTopResults(keywordKeysTop(QStringLiteral("2026-03-09")), QStringLiteral("us"),
                             QStringLiteral("search %1").arg(search));
    }
    EXPECT_EQ(keys.topIn(store)->date, QStringLiteral("2026-03-08"));
    store.waitForDisk();
}

} // namespace
} // namespace vantora
