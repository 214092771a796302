/*
 * Checks that a list of search results behaves the same whether it was built from stored JSON
 * bytes or from entries in memory: same entries, equal, and with the same hash. The helpers
 * entries() and column() supply the sample list and its stored form.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "plan/SerpList.h"

namespace vantora {
namespace {

QList<SerpEntry> entries() {
    return {SerpEntry{QStringLiteral("7"), QStringLiteral("Streaks"), QStringLiteral("Health"), 120},
            SerpEntry{QStringLiteral("8"), QStringLiteral("Été"), QStringLiteral("Games"), 0}};
}

QByteArray column(const QList<SerpEntry>& list) {
    return QJsonDocument(SerpEntry::listToJson(list)).toJson(QJsonDocument::Compact);
}

// A list read from its stored column is the list that was stored, equal and hashed alike however
// it was written down, and a column that does not read holds no results.
TEST(SerpListTest, AStoredColumnReadsAsTheListItHolds) {
    // Unreadable input gives an empty list, not an error. One entry without its rating count
    // empties the whole list rather than being skipped.
    const struct {
        const char* name;
        SerpList list;
        QList<SerpEntry> expected;
    } cases[] = {
        {"compact", SerpList::stored(column(entries())), entries()},
        {"indented", SerpList::stored(QJsonDocument(SerpEntry::listToJson(entries())).toJson()),
         entries()},
        {"empty array", SerpList::stored("[]"), {}},
        {"not JSON", SerpList::stored("[{\"appId\":"), {}},
        {"a field missing", SerpList::stored("[{\"appId\":\"7\",\"name\":\"S\",\"genre\":\"G\"}]"),
         {}},
        {"nothing stored", SerpList::stored({}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.list.entries(), c.expected) << c.name;
        const SerpList given(c.expected);
        // Equality is asked in both directions because one side came from bytes and the other from
        // entries.
        EXPECT_TRUE(c.list == given) << c.name;
        EXPECT_TRUE(given == c.list) << c.name;
        // Equal lists must hash alike, or a QHash or QSet would hold the same list twice.
        EXPECT_EQ(qHash(c.list), qHash(given)) << c.name;
        const SerpList copy = c.list;
        EXPECT_EQ(copy.entries(), c.expected) << c.name;
    }
    EXPECT_TRUE(SerpList() == SerpList::stored("[]"));
}

TEST(SerpListTest, ListsOfOtherResultsDiffer) {
    QList<SerpEntry> fewer = entries();
    fewer.removeLast();
    QList<SerpEntry> recounted = entries();
    // The length stays the same and a single count goes from 0 to 1, so comparing sizes is not
    // enough.
    recounted[1].ratingCount = 1;
    for (const QList<SerpEntry>& other : {fewer, recounted, QList<SerpEntry>()}) {
        EXPECT_FALSE(SerpList::stored(column(entries())) == SerpList::stored(column(other)));
        EXPECT_FALSE(SerpList::stored(column(entries())) == SerpList(other));
    }
}

} // namespace
} // namespace vantora
