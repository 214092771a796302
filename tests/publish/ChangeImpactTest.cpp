/*
 * Checks how listing changes are found, dated and chosen, and how their effect on App Store search
 * is measured. A series of dated states yields changes, a matching release can move one to its
 * release day, and latestChange picks between what was seen live and what was written.
 * ChangeImpact::measure then sums daily metrics and compares rank checks on either side of the
 * change day. The measuring tests with a valid day use 15 March 2025, whose full windows are 1 to
 * 14 March and 18 to 31 March.
 */
#include <gtest/gtest.h>

#include "publish/ChangeImpact.h"
#include "platform/DayString.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

// The two states differ in subtitle and version only. Their words also decide the coverage
// expected in SearchesAreKeyedOnceAndOrderedByRank.
const ListingState kOld{q("Habit Tracker"), q("Daily Planner"), q("routine,streak"), q("2.0")};
const ListingState kNew{q("Habit Tracker"), q("Goals & Journal"), q("routine,streak"), q("2.1")};

ListingChange changeOn(const char* day) {
    return ListingChange{q(day), q("en-US"), kOld, kNew, false, false};
}

// Every row has exactly one first download, so a downloads total tells how many rows were counted,
// even those with no impressions.
DailyMetric searchRow(const QString& day, qint64 impressions, double proceeds = 0) {
    DailyMetric metric;
    metric.date = day;
    metric.territory = q("us");
    metric.source = DiscoverySource::search;
    metric.impressions = impressions;
    metric.firstDownloads = 1;
    metric.proceeds = proceeds;
    return metric;
}

// One App Store search row a day from `first` to `last`, each with one impression.
QList<DailyMetric> dailyRows(const char* first, const char* last) {
    QList<DailyMetric> rows;
    // The day numbers are dereferenced unchecked, so both ends must be real days written as
    // YYYY-MM-DD. Counting by number carries the loop over month ends: 2025-02-20 to 2025-04-10
    // gives 50 rows.
    for (qint64 day = *dayNumber(q(first)); day <= *dayNumber(q(last)); ++day) {
        rows.append(searchRow(dayString(day), 1));
    }
    return rows;
}

// A rank of nullopt stands for a check that did not find the app, which is not the same as no
// check at all.
RankPoint check(const char* day, const char* search, std::optional<qint64> rank,
                const char* storefront = "us") {
    return RankPoint{q(day), q(storefront), q(search), rank};
}

TEST(ChangeImpactTest, SeriesGivesOneChangePerFieldEditDatedToTheLaterDay) {
    ListingState versionOnly = kOld;
    versionOnly.version = q("2.1");
    const QList<std::pair<QString, ListingState>> series = {
        {q("2025-03-01"), kOld}, {q("2025-03-05"), versionOnly}, {q("2025-03-09"), kNew}};

    const QList<ListingChange> changes = listingChangesFromSeries(q("en-US"), series);

    ASSERT_EQ(changes.size(), 1);
    // The new version on the 5th makes no change of its own, but it does become the before state:
    // the change of the 9th starts from versionOnly, not from kOld.
    EXPECT_EQ(changes[0], (ListingChange{q("2025-03-09"), q("en-US"), versionOnly, kNew}));
    EXPECT_EQ(changes[0].id(), q("en-US|2025-03-09"));
    EXPECT_TRUE(listingChangesFromSeries(q("en-US"), {series[0]}).isEmpty());
}

TEST(ChangeImpactTest, MarkingReleaseMovesAChangeOfTheReleasedVersion) {
    struct Case {
        const char* day;
        const char* afterVersion;
        std::optional<QString> released;
        const char* expectedDay;
    };
    // A null expectedDay means that the change must come back untouched. Versions match after
    // trimming on both sides, and a change on the release day itself is still marked. One from the
    // 17th, the day before the release, is not, and two empty versions do not match.
    const Case cases[] = {
        {"2025-03-20", "2.1", q("2.1"), "2025-03-18"},
        {"2025-03-20", " 2.1\n", q("2.1 "), "2025-03-18"},
        {"2025-03-18", "2.1", q("2.1"), "2025-03-18"},
        {"2025-03-17", "2.1", q("2.1"), nullptr},
        {"2025-03-20", "", q(""), nullptr},
        {"2025-03-20", "2.1", q("2.2"), nullptr},
        {"2025-03-20", "2.1", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        ListingChange change = changeOn(c.day);
        change.after.version = q(c.afterVersion);
        // The flag starts out true so that the matching cases can show it being cleared: a write
        // that has shipped counts as a released change.
        change.writtenByVantora = true;
        const ListingChange marked = markingRelease(change, c.released, q("2025-03-18"));
        if (!c.expectedDay) {
            EXPECT_EQ(marked, change) << c.day << " " << c.afterVersion;
            continue;
        }
        ListingChange expected = change;
        expected.day = q(c.expectedDay);
        expected.isReleaseDay = true;
        expected.writtenByVantora = false;
        EXPECT_EQ(marked, expected) << c.day << " " << c.afterVersion;
    }
}

TEST(ChangeImpactTest, LatestChangeTakesTheNewerOfSeenAndWritten) {
    ListingChange written5 = changeOn("2025-03-05");
    ListingChange written12 = changeOn("2025-03-12");
    written5.writtenByVantora = written12.writtenByVantora = true;
    ListingChange written12b = written12;
    written12b.locale = q("fr-FR");
    const ListingChange seen10 = changeOn("2025-03-10");
    const ListingChange seen12 = changeOn("2025-03-12");

    // The later day wins, here the 12th over the 10th, wherever it stands in the list.
    EXPECT_EQ(latestChange(seen10, {written5, written12}), written12);
    // On the same day the change seen live goes before the written one.
    EXPECT_EQ(latestChange(seen12, {written5, written12}), seen12);
    // written12 and written12b share a day, and the one listed first is taken. The order of the
    // list therefore matters to the caller.
    EXPECT_EQ(latestChange(std::nullopt, {written12, written5, written12b}), written12);
    EXPECT_EQ(latestChange(seen10, {}), seen10);
    EXPECT_EQ(latestChange(std::nullopt, {}), std::nullopt);
}

TEST(ChangeImpactTest, DaysInclusiveCountsBothEnds) {
    // A reversed range counts as 0, not as a negative number. 2024 is a leap year, so 28 February
    // to 1 March is 3 days. An unpadded date and 30 February are not valid days and give 0 too.
    const std::tuple<const char*, const char*, qint64> cases[] = {
        {"2025-03-01", "2025-03-14", 14}, {"2025-03-14", "2025-03-01", 0},
        {"2025-03-14", "2025-03-14", 1},  {"2024-02-28", "2024-03-01", 3},
        {"2025-3-1", "2025-03-14", 0},    {"2025-03-01", "2025-02-30", 0},
    };
    for (const auto& [from, to, days] : cases) {
        EXPECT_EQ(daysInclusive(q(from), q(to)), days) << from << " " << to;
    }
}

TEST(ChangeImpactTest, WindowsAreTwoWeeksBeforeAndFromThreeDaysAfter) {
    // The daily rows run past both windows on either side, so a window that is too wide shows up
    // as a total above 14.
    QList<DailyMetric> metrics = dailyRows("2025-02-20", "2025-04-10");
    // Rows that must never count: other sources, other storefronts, the settling days.
    DailyMetric browse = searchRow(q("2025-03-10"), 1000);
    browse.source = DiscoverySource::browse;
    DailyMetric referrer = searchRow(q("2025-03-20"), 1000);
    referrer.source = DiscoverySource::webReferrer;
    DailyMetric otherStore = searchRow(q("2025-03-10"), 1000);
    otherStore.territory = q("gb");
    DailyMetric upperStore = searchRow(q("2025-03-10"), 1000);
    // The storefront argument is given as "US" and still finds the rows marked "us", but a row
    // that itself says "US" is left out. Only the argument has its case folded.
    upperStore.territory = q("US");
    // The two rows with proceeds sit on the last day before the change and on the first day of the
    // after window, so they prove that both edges are included.
    metrics += {browse,
                referrer,
                otherStore,
                upperStore,
                searchRow(q("2025-03-14"), 0, 1.25),
                searchRow(q("2025-03-18"), 0, 0.5)};

    const ChangeImpact impact =
        ChangeImpact::measure(changeOn("2025-03-15"), q("US"), metrics, {}, {});

    EXPECT_EQ(impact.before.impressions, 14);
    // Fourteen daily rows and the proceeds row of the 14th make 15 downloads, while that extra row
    // adds no impressions.
    EXPECT_EQ(impact.before.firstDownloads, 15);
    EXPECT_DOUBLE_EQ(impact.before.proceeds, 1.25);
    EXPECT_EQ(impact.beforeDays, 14);
    EXPECT_EQ(impact.after.impressions, 14);
    EXPECT_DOUBLE_EQ(impact.after.proceeds, 0.5);
    EXPECT_EQ(impact.afterDays, 14);
    EXPECT_EQ(impact.beforeWindow(), std::make_pair(q("2025-03-01"), q("2025-03-14")));
}

TEST(ChangeImpactTest, WindowsShrinkToTheDaysThatHaveData) {
    struct Case {
        const char* first;
        const char* last;
        qint64 beforeImpressions, beforeDays, afterImpressions, afterDays;
        const char* windowStart;
    };
    // Each window is cut to the span of the data. From 10 March the before window holds the 10th
    // to the 14th, 5 days. Up to 25 March the after window holds the 18th to the 25th, 8 days.
    const Case cases[] = {
        // The after window is cut at the last day with data.
        {"2025-03-01", "2025-03-25", 14, 14, 8, 8, "2025-03-01"},
        // Data up to the settling days only: the after window has not begun.
        {"2025-03-01", "2025-03-17", 14, 14, 0, 0, "2025-03-01"},
        {"2025-03-10", "2025-04-30", 5, 5, 14, 14, "2025-03-10"},
        // Nothing before the change: a single day is shown.
        {"2025-03-15", "2025-03-20", 0, 0, 3, 3, "2025-03-14"},
    };
    for (const Case& c : cases) {
        const ChangeImpact impact = ChangeImpact::measure(changeOn("2025-03-15"), q("us"),
                                                          dailyRows(c.first, c.last), {}, {});
        EXPECT_EQ(impact.before.impressions, c.beforeImpressions) << c.first << " " << c.last;
        EXPECT_EQ(impact.beforeDays, c.beforeDays) << c.first << " " << c.last;
        EXPECT_EQ(impact.after.impressions, c.afterImpressions) << c.first << " " << c.last;
        EXPECT_EQ(impact.afterDays, c.afterDays) << c.first << " " << c.last;
        EXPECT_EQ(impact.beforeWindow(), std::make_pair(q(c.windowStart), q("2025-03-14")));
    }

    const ChangeImpact empty = ChangeImpact::measure(changeOn("2025-03-15"), q("us"), {}, {}, {});
    EXPECT_EQ(empty.before, PeriodTotals{});
    EXPECT_EQ(empty.after, PeriodTotals{});
    EXPECT_EQ(empty.beforeDays + empty.afterDays, 0);
}

TEST(ChangeImpactTest, MalformedChangeDayMeasuresNothing) {
    const ChangeImpact impact = ChangeImpact::measure(
        changeOn("15/03/2025"), q("us"), dailyRows("2025-03-01", "2025-03-31"), {}, {});
    EXPECT_EQ(impact.before, PeriodTotals{});
    EXPECT_EQ(impact.after, PeriodTotals{});
    // With no day to count from, the window falls back to the change's own text at both ends.
    EXPECT_EQ(impact.beforeWindow(), std::make_pair(q("15/03/2025"), q("15/03/2025")));
}

TEST(ChangeImpactTest, SearchesAreKeyedOnceAndOrderedByRank) {
    // The newest check on each side of the change counts: for "habit tracker" that is rank 12 from
    // the 10th, not 30 from the 1st. A check on the 16th already counts as after, as the settling
    // days apply to metrics only. The checks for "gb" and for the capitalised "Habit Tracker" are
    // passed over.
    const QList<RankPoint> checks = {
        check("2025-03-20", "habit tracker", 5),
        check("2025-03-10", "habit tracker", 12),
        check("2025-03-01", "habit tracker", 30),
        check("2025-03-20", "goal journal", 9),
        check("2025-03-12", "goal journal", std::nullopt),
        check("2025-03-16", "daily planner", std::nullopt),
        check("2025-03-14", "morning routine", 3),
        check("2025-03-20", "streaks", 1, "gb"),
        check("2025-03-21", "Habit Tracker", 1),
    };
    // Six entries give five searches. The first loses its app count and its capitals and then
    // equals the second, and "Daily Planner" is trimmed and lowercased.
    const QStringList followed = {
        q("Habit Tracker · 3 apps"), q("habit tracker"),    q("streaks"),
        q("morning routine"),        q("  Daily Planner "), q("goal journal")};

    const ChangeImpact impact =
        ChangeImpact::measure(changeOn("2025-03-15"), q("us"), {}, checks, followed);

    // Coverage is worked out for the old and the new listing. "goal journal" is matched by "Goals
    // & Journal" although the number differs, and "morning routine" is covered only partly because
    // just "routine" appears.
    const QList<SearchMove> expected = {
        {q("habit tracker"), Coverage::title, Coverage::title, 12, 5, true, true},
        {q("goal journal"), Coverage::none, Coverage::subtitle, std::nullopt, 9, true, true},
        {q("daily planner"), Coverage::subtitle, Coverage::none, std::nullopt, std::nullopt, false,
         true},
        {q("morning routine"), Coverage::partly, Coverage::partly, 3, std::nullopt, true, false},
        {q("streaks"), Coverage::keywordField, Coverage::keywordField, std::nullopt, std::nullopt,
         false, false},
    };
    EXPECT_EQ(impact.searches, expected);
}

TEST(ChangeImpactTest, MoveOrderCountsMissingRanksAfterFoundOnes) {
    const SearchMove five{q("b"), Coverage::none, Coverage::none, std::nullopt, 5, false, true};
    const SearchMove nine{q("a"), Coverage::none, Coverage::none, 1, 9, true, true};
    const SearchMove notFound{q("a"), Coverage::none, Coverage::none, 1, std::nullopt, true, true};
    const SearchMove unchecked{q("a"),       Coverage::none, Coverage::none, 1,
                               std::nullopt, true,           false};
    const SearchMove betterBefore{q("z"), Coverage::none, Coverage::none, 2, 5, true, true};
    // The rank after the change decides first, so 5 goes before 9 even though the other search
    // ranked 1 before.
    EXPECT_TRUE(searchMoveOrder(five, nine));
    EXPECT_TRUE(searchMoveOrder(nine, notFound));
    // Checked but not found goes before not checked at all.
    EXPECT_TRUE(searchMoveOrder(notFound, unchecked));
    // With equal ranks after, the better rank before decides, ahead of the alphabet: "z" goes
    // before "b".
    EXPECT_TRUE(searchMoveOrder(betterBefore, five));
    SearchMove sameRanks = five;
    sameRanks.search = q("a");
    EXPECT_TRUE(searchMoveOrder(sameRanks, five));
    // An item must not sort before itself, since std::sort needs a strict ordering.
    EXPECT_FALSE(searchMoveOrder(five, five));
}

} // namespace
} // namespace vantora
