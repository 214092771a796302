/*
 * Checks the two steps around judging search results: entriesToJudge picks the entries that lack a
 * recent verdict and pairs each with its position, and aimState turns such pairs into the JSON
 * that describes the search.
 */
#include <gtest/gtest.h>

#include "appstore/AimState.h"

namespace vantora {
namespace {

SearchTop::Entry app(int id) {
    return SearchTop::Entry{QString::number(id), QStringLiteral("Zq %1").arg(id), 1, {}, {}};
}

// Ids run from "1", so an entry's id equals its one-based position in the list.
QList<SearchTop::Entry> apps(int count) {
    QList<SearchTop::Entry> list;
    for (int i = 1; i <= count; ++i) {
        list.append(app(i));
    }
    return list;
}

TEST(AimStateTest, AimStateNumbersTheGivenResults) {
    const QList<PositionedEntry> entries = {
        {3, SearchTop::Entry{"9", "Lister", 12, "Productivity", "Lists for everything."}},
        {1, SearchTop::Entry{"8", "Giftee", 4, "Lifestyle", "Gift ideas."}},
    };

    // Positions are carried over as given, 3 before 1, without sorting or renumbering. The
    // storefront is upper-cased, and the entries' ids and numbers stay out of the JSON.
    const JSONValue state = aimState("Gift List", "us", entries);

    EXPECT_EQ(state.asObject().value("search"),
              JSONValue::object({{"text", "Gift List"}, {"storefront", "US"}}));
    EXPECT_EQ(state.asObject().value("top_results"),
              JSONValue::array({JSONValue::object({{"position", 3},
                                                   {"name", "Lister"},
                                                   {"genre", "Productivity"},
                                                   {"description", "Lists for everything."}}),
                                JSONValue::object({{"position", 1},
                                                   {"name", "Giftee"},
                                                   {"genre", "Lifestyle"},
                                                   {"description", "Gift ideas."}})}));
}

TEST(AimStateTest, EntriesToJudgeKeepThoseWithoutARecentVerdict) {
    const QList<SearchTop::Entry> entries = apps(4);
    // The cutoff lies 60 days before the given day: from 2025-03-31 that is 2025-01-30, which
    // still counts as recent, while 2025-01-29 is judged again. A verdict dated after the given
    // day counts as recent too.
    const QHash<QString, AimAnswer> answers = {
        {"1", {0.9, "2025-01-29"}},
        {"2", {0.9, "2025-01-30"}},
        {"4", {0.9, "2025-04-02"}},
    };
    const auto kept = entriesToJudge(entries, answers, "2025-03-31");
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].first, 1);
    EXPECT_EQ(kept[0].second, entries[0]);
    EXPECT_EQ(kept[1].first, 3);
    EXPECT_EQ(kept[1].second, entries[2]);

    // Twelve entries without verdicts show the cap of ten, filled from the top.
    const auto all = entriesToJudge(apps(12), {}, "2025-03-31");
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all.last().first, 10);

    // A day that does not parse is its own cutoff, compared as text.
    const auto odd = entriesToJudge(entries, answers, "2025-02-30");
    // Against the text "2025-02-30" both January days sort earlier and April sorts later, so
    // entries 1 and 2 join the unanswered 3.
    EXPECT_EQ(odd.size(), 3);
}

} // namespace
} // namespace vantora
