/*
 * Pins the list of searches followed for rankings, the record of those the user took off it, and
 * the JSON both are stored in. Every text is brought to one normal form before it is compared or
 * kept. Automatic additions through addFound respect the removal record, and an addition by the
 * user clears it. Reading a single list throws on any flaw, whereas reading the stored map of
 * lists gives an empty map instead.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "platform/JsonDecode.h"
#include "model/RankingList.h"

namespace vantora {
namespace {

using Entry = RankingList::Entry;

TEST(RankingListTest, SearchesAreKeptInOneNormalForm) {
    // Everything from the first dot with whitespace on both sides is cut off, so a·b stays whole.
    // The cut comes before trimming: " · habit" is left empty, whereas trimming first would have
    // kept "· habit". A no-break space counts as whitespace like any other.
    const QList<std::pair<QString, QString>> cases = {
        {"Habit Tracker", "habit tracker"},
        {"  habit\t tracker  ", "habit tracker"},
        {"habit\n\ntracker", "habit tracker"},
        {"HABIT  TRACKER · 12 results", "habit tracker"},
        {"a · b · c", "a"},
        {"a·b", "a·b"},
        {"ÉCOLE\u00A0Notes", "école notes"},
        {"", ""},
        {" \t\n ", ""},
        {" · habit", ""},
        {"· habit", "· habit"},
    };
    for (const auto& [text, form] : cases) {
        EXPECT_EQ(RankingList::normalizedSearch(text), form) << text.toStdString();
    }
}

TEST(RankingListTest, AddingKeepsEachSearchOnce) {
    RankingList list;
    EXPECT_EQ(
        list.add({"Habit Tracker", "habit  tracker · x", "", "  ", "mood"}, true, "2024-05-01"),
        QStringList({"habit tracker", "mood"}));
    EXPECT_EQ(list.entries,
              (QList<Entry>{{"habit tracker", true, "2024-05-01"}, {"mood", true, "2024-05-01"}}));
    EXPECT_EQ(list.add({"MOOD", "journal"}, false, "2024-05-02"), QStringList({"journal"}));
    EXPECT_EQ(list.searches(), QStringList({"habit tracker", "mood", "journal"}));
    // Adding MOOD again did not move the date on which mood was first added.
    EXPECT_EQ(list.entries[1].since, "2024-05-01");
}

TEST(RankingListTest, RemovedSearchesStayOffUntilTheUserAddsThem) {
    RankingList list;
    list.addFound({"Journal"}, "2024-05-01");
    // A search that was never on the list is still recorded as removed, so that it cannot be found
    // automatically later. Its second spelling adds nothing, and " · x" is skipped because its
    // normal form is empty.
    list.remove({"journal", "never followed", "Never  Followed", " · x"});
    EXPECT_TRUE(list.entries.isEmpty());
    EXPECT_EQ(list.removed, QStringList({"journal", "never followed"}));
    list.remove({"journal"});
    EXPECT_EQ(list.removed, QStringList({"journal", "never followed"}));

    EXPECT_TRUE(list.addFound({"JOURNAL", "never followed · 3"}, "2024-05-02").isEmpty());
    EXPECT_TRUE(list.entries.isEmpty());

    // Only an addition with the user flag takes the mark away, so later automatic finds of journal
    // are no longer held back.
    EXPECT_EQ(list.add({"journal"}, true, "2024-05-03"), QStringList({"journal"}));
    EXPECT_EQ(list.entries, (QList<Entry>{{"journal", true, "2024-05-03"}}));
    EXPECT_EQ(list.removed, QStringList({"never followed"}));
}

TEST(RankingListTest, AutomaticAdditionsLeaveRemovedAlone) {
    RankingList list;
    list.remove({"mood"});
    // Even a direct automatic addition does not undo the user's removal mark.
    EXPECT_EQ(list.add({"mood"}, false, "2024-05-01"), QStringList({"mood"}));
    // The search is now an entry and marked as removed at once, so code must not assume that the
    // two lists never overlap.
    EXPECT_EQ(list.removed, QStringList({"mood"}));
}

TEST(RankingListTest, TheUsersAdditionKeepsAnAutomaticEntryAsItWas) {
    RankingList list;
    list.addFound({"sleep"}, "2024-05-01");
    // Nothing is returned because the search is already there, and the entry keeps both its
    // automatic flag and its earlier date.
    EXPECT_TRUE(list.add({"Sleep"}, true, "2024-06-01").isEmpty());
    EXPECT_EQ(list.entries, (QList<Entry>{{"sleep", false, "2024-05-01"}}));
}

TEST(RankingListTest, AddFoundSkipsOnlyWhatWasRemovedBefore) {
    RankingList list;
    list.remove({"b"});
    EXPECT_EQ(list.addFound({"a", "B", "c", "a"}, "2024-05-01"), QStringList({"a", "c"}));
    EXPECT_EQ(list.entries, (QList<Entry>{{"a", false, "2024-05-01"}, {"c", false, "2024-05-01"}}));
}

TEST(RankingListTest, RemovingDropsEveryMatchingEntryAndKeepsTheOrder) {
    RankingList list;
    // The entries are set directly because add would refuse the second "a". Removal must clear
    // both copies, or the search would still be followed.
    list.entries = {{"a", true, "d1"}, {"b", false, "d2"}, {"a", false, "d3"}, {"c", true, "d4"}};
    list.remove({"A"});
    EXPECT_EQ(list.entries, (QList<Entry>{{"b", false, "d2"}, {"c", true, "d4"}}));
}

TEST(RankingListTest, JsonRoundTripAndStrictReading) {
    RankingList list;
    list.add({"habit tracker"}, true, "2024-05-01");
    list.addFound({"mood"}, "2024-05-02");
    list.remove({"journal"});
    const QJsonObject json = list.toJson();
    EXPECT_EQ(RankingList::fromJson(json), list);
    // An empty list has to write both keys, since reading refuses an object that lacks either.
    EXPECT_EQ(RankingList::fromJson(RankingList().toJson()), RankingList());

    const QList<std::pair<const char*, QByteArray>> broken = {
        {"no entries", R"({"removed":[]})"},
        {"no removed", R"({"entries":[]})"},
        {"entry without since", R"({"entries":[{"search":"a","addedByUser":true}],"removed":[]})"},
        {"flag as text",
         R"({"entries":[{"search":"a","addedByUser":"yes","since":"d"}],"removed":[]})"},
        {"removed number", R"({"entries":[],"removed":[1]})"},
        {"entry not an object", R"({"entries":["a"],"removed":[]})"},
    };
    for (const auto& [what, text] : broken) {
        EXPECT_THROW(RankingList::fromJson(QJsonDocument::fromJson(text).object()), DecodingError)
            << what;
    }
}

TEST(RankingListTest, StoredMapReadsWholeOrNotAtAll) {
    RankingList us;
    us.add({"habit tracker"}, true, "2024-05-01");
    RankingList gb;
    gb.remove({"mood"});
    // Keys come back in lower case: the list stored under US is found under us.
    const QByteArray data = RankingList::mapToJson({{"US", us}, {"gb", gb}});
    EXPECT_EQ(RankingList::mapFromJson(data), (QMap<QString, RankingList>{{"us", us}, {"gb", gb}}));

    // One flawed list discards the whole map. In the fourth text the gb entry has no since, so the
    // sound us list is dropped with it, and no error is thrown.
    for (const QByteArray& bad : {
             QByteArray(),
             QByteArray("not json"),
             QByteArray("[]"),
             QByteArray(R"({"us":{"entries":[],"removed":[]},"gb":{"entries":[{"search":"a",)"
                        R"("addedByUser":true}],"removed":[]}})"),
             QByteArray(R"({"us":null})"),
         }) {
        EXPECT_TRUE(RankingList::mapFromJson(bad).isEmpty()) << bad.toStdString();
    }
}

} // namespace
} // namespace vantora
