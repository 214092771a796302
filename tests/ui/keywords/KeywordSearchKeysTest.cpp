/*
 * Checks the keys a keyword row is looked up by, first one row's keys and then a table of them.
 * The first test derives keys from a row's text, then uses them on a store whose tops are
 * replaced, dropped and added to, expecting the current entry after each change. The second hands
 * a table keys built outside it and tells from a mark in their text whether the table took them or
 * made its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QTemporaryDir>

#include "appstore/SearchTopStore.h"
#include "model/DiskCache.h"
#include "scoring/PopularityStore.h"
#include "ui/keywords/KeywordSearchKeys.h"

namespace vantora {
namespace {

// Tops differ only in their date, so the date a lookup returns tells which top it found.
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
    // The surrounding spaces, the part from the dot on and the capitals are all gone from the key.
    EXPECT_EQ(keys.search, QStringLiteral("habit tracker"));
    // One key serves the top results, the difficulties and the suggestion signals.
    EXPECT_EQ(keys.store, SearchTopStore::searchKey(QStringLiteral("US"), keys.search));
    EXPECT_EQ(keys.store, PopularityStore::signalKey(QStringLiteral("US"), keys.search));

    QTemporaryDir folder;
    SearchTopStore store(nullptr, std::make_shared<DiskCache>(folder.path()));
    // With no tops set yet, the lookup gives null rather than an empty top.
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
    // The third step leaves out this row's search, so the lookup must turn null again; a null top
    // is compared as an empty date.
    for (const auto& [tops, date] : steps) {
        store.setTops(tops);
        const SearchTop* top = keys.topIn(store);
        EXPECT_EQ(top ? top->date : QString(), date);
        // Asking again with the tops unchanged must give the same entry.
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
    // The temporary folder is deleted when the test ends, so disk work is waited for while it
    // still exists.
    store.waitForDisk();
}

TEST(KeywordSearchKeysTest, ATableTakesKeysMadeAsideWholeOnlyForItsRowCount) {
    QList<KeywordRow> rows(3);
    for (qsizetype index = 0; index < rows.size(); ++index) {
        rows[index].text = QStringLiteral("Search %1").arg(index);
    }
    // Keys made aside carry a mark, so that what the table hands back shows where it came from.
    const auto marked = [&rows](qsizetype count) {
        std::vector<KeywordSearchKeys> made =
            KeywordSearchKeyTable::ofAll(rows.first(count), QStringLiteral("us"));
        for (KeywordSearchKeys& keys : made) {
            // Only the search text is marked; the store key stays true, so the last check below
            // holds for either origin.
            keys.search += QStringLiteral(" (aside)");
        }
        return made;
    };
    const QList<std::pair<qsizetype, QString>> cases{
        {3, QStringLiteral("search 1 (aside)")},
        {2, QStringLiteral("search 1")},
        {4, QStringLiteral("search 1")},
    };
    for (const auto& [count, expected] : cases) {
        KeywordSearchKeyTable table(rows.size(), QStringLiteral("us"));
        // A key asked for before the others arrive is made here, and stays what it was.
        const KeywordSearchKeys& early = table.at(rows[1], 1);
        EXPECT_EQ(early.search, QStringLiteral("search 1"));
        // Only three rows exist to make keys from, so for a count of 4 three are made and the last
        // is repeated once.
        std::vector<KeywordSearchKeys> made = marked(std::min(count, rows.size()));
        while (qsizetype(made.size()) < count) {
            made.push_back(made.back());
        }
        table.take(std::move(made));
        // The reference is held across the handover: with 3 keys the table now answers "search 1
        // (aside)" for this row, yet the key given out earlier must stay readable and unchanged.
        EXPECT_EQ(early.search, QStringLiteral("search 1"));
        EXPECT_EQ(table.at(rows[1], 1).search, expected) << count;
        EXPECT_EQ(table.at(rows[2], 2).store,
                  SearchTopStore::searchKey(QStringLiteral("us"), QStringLiteral("search 2")));
    }
}

} // namespace
} // namespace vantora
