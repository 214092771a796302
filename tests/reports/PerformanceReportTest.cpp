/*
 * Builds performance reports from daily rows per territory and source and checks the window, the
 * totals, the ranking and the daily series. The window is found first, from the last day with
 * impressions, and everything else is summed relative to it and to the period of equal length
 * before it. Search rows feed the search totals and daily series, while other sources count only
 * in the totals of all sources. Dates are compared as text, which is why a malformed one can still
 * decide the window.
 */
#include <gtest/gtest.h>

#include "platform/DayString.h"
#include "reports/PerformanceReport.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

DailyMetric row(const QString& date, const char* territory, DiscoverySource source,
                qint64 impressions, qint64 firstDownloads = 0, double proceeds = 0) {
    DailyMetric metric{{date, q(territory), source}};
    metric.impressions = impressions;
    metric.firstDownloads = firstDownloads;
    metric.proceeds = proceeds;
    return metric;
}

// Gives the day string `offset` days after `start`. The start must be a valid day, as the parsed
// number is used unchecked.
QString day(const char* start, qint64 offset) {
    return dayString(*dayNumber(QStringView(q(start))) + offset);
}

TEST(PerformanceReportTest, PeriodsComeFromTheirLengthOnly) {
    // Only the exact lengths match; 30 days is not taken for a month, which here means 28.
    const std::pair<qint64, std::optional<PerformancePeriod>> cases[] = {
        {7, PerformancePeriod::week},
        {28, PerformancePeriod::month},
        {90, PerformancePeriod::quarter},
        {365, PerformancePeriod::year},
        {30, std::nullopt},
        {0, std::nullopt}};
    for (const auto& [days, period] : cases) {
        EXPECT_EQ(performancePeriodFromDays(days), period) << days;
    }
}

TEST(PerformanceReportTest, WindowEndsOnTheLastDayWithImpressions) {
    QList<DailyMetric> rows;
    // One search row a day from 2025-01-01 to 2025-03-31; impressions stop after 2025-03-29.
    for (qint64 offset = 0; offset < 90; ++offset) {
        const QString date = day("2025-01-01", offset);
        // Each day keeps one download even where impressions stop, so days counted past the
        // window's end would show up in the download sums.
        rows.append(row(date, "us", DiscoverySource::search, date <= q("2025-03-29") ? 10 : 0, 1));
    }
    const std::optional<PerformanceReport> report =
        PerformanceReport::build(rows, PerformancePeriod::month);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->window, (PerformanceWindow{q("2025-03-02"), q("2025-03-29"), 28}));
    EXPECT_EQ(report->lastDate, q("2025-03-29"));
    EXPECT_EQ(report->firstDate, q("2025-01-01"));
    // 2025-03-30 and 2025-03-31 fall after the window and count nowhere.
    EXPECT_EQ(report->total.search.firstDownloads, 28);
    // The previous period is the 28 days from February 2 to March 1, with one download and 10
    // impressions each.
    EXPECT_EQ(report->total.previousSearch.firstDownloads, 28);
    EXPECT_EQ(report->total.previousSearch.impressions, 280);
    EXPECT_TRUE(report->total.previousIsComplete);
    ASSERT_EQ(report->dailySearch.value(q("us")).size(), 28);
    EXPECT_EQ(report->dailySearch.value(q("us")).last(), (SearchDay{q("2025-03-29"), 10, 1, 0.0}));

    // Without any impressions the window ends on the latest date.
    for (DailyMetric& metric : rows) {
        metric.impressions = 0;
    }
    // With no impressions anywhere there is no last day that has them, so the end falls back to
    // the latest row, March 31.
    EXPECT_EQ(PerformanceReport::build(rows, PerformancePeriod::week)->window.end, q("2025-03-31"));
    EXPECT_FALSE(PerformanceReport::build({}, PerformancePeriod::week));
}

TEST(PerformanceReportTest, PreviousPeriodIsCompleteOnlyWhenTheDataReachesItsFirstDay) {
    // The week runs from March 25 to 31 and the one before from March 18 to 24. Data from March 19
    // misses one day of it, so only the last case is complete.
    const std::pair<const char*, bool> cases[] = {
        {"2025-03-25", false}, {"2025-03-19", false}, {"2025-03-18", true}};
    for (const auto& [first, complete] : cases) {
        const QList<DailyMetric> rows = {
            row(q(first), "us", DiscoverySource::search, 5),
            row(q("2025-03-31"), "us", DiscoverySource::search, 5),
        };
        const auto report = PerformanceReport::build(rows, PerformancePeriod::week);
        EXPECT_EQ(report->window.start, q("2025-03-25"));
        EXPECT_EQ(report->total.previousIsComplete, complete) << first;
        // Each storefront carries the same flag, taken from the data's first day.
        EXPECT_EQ(report->storefronts.value(0).previousIsComplete, complete) << first;
    }
}

TEST(PerformanceReportTest, StorefrontsWithActivityAreRankedBySearchEarnings) {
    const QString date = q("2025-03-31");
    const QList<DailyMetric> rows = {
        row(date, "de", DiscoverySource::search, 100, 5, 20.0),
        row(date, "fr", DiscoverySource::search, 50, 9, 20.0),
        row(date, "gb", DiscoverySource::search, 400, 5, 20.0),
        row(date, "us", DiscoverySource::search, 10, 1, 50.0),
        // Browse counts in `all` only; it alone keeps Japan in the list.
        row(date, "jp", DiscoverySource::browse, 7, 3, 1.5),
        row(date, "us", DiscoverySource::browse, 1000, 0, 0),
        // A storefront with nothing but zeros stays out.
        row(date, "it", DiscoverySource::search, 0),
        row(q("2025-03-20"), "it", DiscoverySource::search, 99),
    };
    const auto report = PerformanceReport::build(rows, PerformancePeriod::week);
    QStringList order;
    for (const StorefrontPerformance& storefront : report->storefronts) {
        order.append(storefront.territory);
    }
    // Search proceeds decide first, then downloads, then impressions. France, Britain and Germany
    // all earned 20: France leads with 9 downloads, and Britain's 400 impressions beat Germany's
    // 100 at 5 downloads each. Japan comes last because its 1.5 is from browsing.
    EXPECT_EQ(order, (QStringList{q("us"), q("fr"), q("gb"), q("de"), q("jp")}));

    EXPECT_EQ(report->total.territory, q("all"));
    EXPECT_EQ(report->total.search.impressions, 560);
    // The 560 from search plus 7 and 1000 from browsing.
    EXPECT_EQ(report->total.all.impressions, 1567);
    EXPECT_EQ(report->total.all.proceeds, 111.5);
    // The lookup ignores case. Japan is found although its search totals are all at their
    // defaults.
    EXPECT_EQ(report->storefront(q("JP"))->search, PeriodTotals{});
    EXPECT_EQ(report->storefront(q("jp"))->all.firstDownloads, 3);
    // Italy's 99 impressions on March 20 belong to the previous period, and activity there does
    // not bring a storefront into the list.
    EXPECT_FALSE(report->storefront(q("it")));
    // The total is kept apart from the storefronts, so its name finds nothing here.
    EXPECT_FALSE(report->storefront(q("all")));
    // A storefront without search rows gets no series, rather than one full of zeros.
    EXPECT_FALSE(report->dailySearch.contains(q("jp")));
    // The data starts before the window, so every day of it has an entry.
    const QList<SearchDay> all = report->dailySearch.value(q("all"));
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all.first(), (SearchDay{q("2025-03-25"), 0, 0, 0.0}));
    EXPECT_EQ(all.last(), (SearchDay{date, 560, 20, 110.0}));
}

TEST(PerformanceReportTest, DailySeriesStartWhereTheDataStarts) {
    QList<DailyMetric> rows;
    rows.append(row(q("2025-03-01"), "us", DiscoverySource::search, 4));
    rows.append(row(q("2025-03-10"), "de", DiscoverySource::search, 6, 2, 1.0));
    // This browse row has an impression and so sets the window's end, though it adds nothing to
    // the search series.
    rows.append(row(q("2025-03-31"), "us", DiscoverySource::browse, 1));
    const auto report = PerformanceReport::build(rows, PerformancePeriod::quarter);
    const QList<SearchDay> all = report->dailySearch.value(q("all"));
    // The 90-day window would start on January 1, but the series starts with the data on March 1,
    // which leaves 31 days.
    ASSERT_EQ(all.size(), 31);
    EXPECT_EQ(all.first(), (SearchDay{q("2025-03-01"), 4, 0, 0.0}));
    // Days without rows are filled with zeros, so a position in the list is also the offset from
    // its first day.
    EXPECT_EQ(all[1], (SearchDay{q("2025-03-02"), 0, 0, 0.0}));
    EXPECT_EQ(all[9], (SearchDay{q("2025-03-10"), 6, 2, 1.0}));
    EXPECT_EQ(all.last().date, q("2025-03-31"));
    // Germany's first row is from March 10, yet its series starts on March 1 like the others, so
    // all series line up day by day.
    EXPECT_EQ(report->dailySearch.value(q("de")).size(), 31);
    EXPECT_EQ(report->dailySearch.keys(), (QStringList{q("all"), q("de"), q("us")}));
}

TEST(PerformanceReportTest, MalformedDatesStillGiveAReport) {
    // As text "2025-13-01" sorts after "2025-12-30", so it becomes the end although there is no
    // month 13.
    const QList<DailyMetric> rows = {row(q("2025-13-01"), "us", DiscoverySource::search, 3),
                                     row(q("2025-12-30"), "us", DiscoverySource::search, 2)};
    const auto report = PerformanceReport::build(rows, PerformancePeriod::week);
    ASSERT_TRUE(report);
    // An end that is no day string leaves the whole window on that text.
    EXPECT_EQ(report->window, (PerformanceWindow{q("2025-13-01"), q("2025-13-01"), 7}));
    // Only the row whose date equals that text falls inside the window, so the 2 impressions of
    // December 30 are left out.
    EXPECT_EQ(report->total.search.impressions, 3);
    // A daily series needs real days to step through, so it stays empty.
    EXPECT_EQ(report->dailySearch.value(q("us")).size(), 0);
}

} // namespace
} // namespace vantora
