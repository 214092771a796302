/*
 * Checks the calculations behind the performance page: day labels, period phrases, page texts and
 * cards, weekly buckets, funnel bars, storefront order and sparkline points. Many tests build
 * SearchDay or StorefrontPerformance values with the two helpers below, override a field or two
 * and compare exact strings or counts. Only the last test draws: it renders a Sparkline to an
 * image and counts the pixels that differ from the background.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>

#include "ui/performance/FunnelStages.h"
#include "ui/performance/PerformancePageData.h"
#include "ui/performance/PeriodPhrases.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ShortDayText.h"
#include "ui/performance/Sparkline.h"
#include "ui/performance/StorefrontRows.h"

namespace vantora {
namespace {

// Dates start again at 01 after 28 days, so they are not unique in a long series. Impressions are
// 10 + i and do tell the days apart, which shows which days went into a bucket.
QList<SearchDay> textsDays(int count) {
    QList<SearchDay> days;
    for (int i = 0; i < count; ++i) {
        days.append({QStringLiteral("2025-01-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), 10 + i,
                     1, 0});
    }
    return days;
}

StorefrontPerformance textsStorefront(const QString& code, qint64 seen, qint64 first,
                                      qint64 again, qint64 allFirst) {
    StorefrontPerformance s;
    s.territory = code;
    s.search.impressions = seen;
    s.search.firstDownloads = first;
    s.search.redownloads = again;
    s.all.firstDownloads = allFirst;
    s.all.impressions = seen;
    return s;
}

TEST(ShortDayTextTest, NamesTheCalendarDayOrGivesTheTextBack) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A text that is not a real, zero-padded date comes back as it is: 2025 has no Feb 29, and
    // 2025-3-5 lacks its zeros. 2024 is a leap year, so its Feb 29 is accepted.
    const struct {
        const char* day;
        const char* text;
    } cases[] = {
        {"2025-03-05", "Mar 5"},  {"2024-02-29", "Feb 29"}, {"2025-12-31", "Dec 31"},
        {"2025-02-29", "2025-02-29"}, {"2025-3-5", "2025-3-5"}, {"", ""},
    };
    // The test process runs in a zone west of UTC, where a midnight-UTC instant is still the day
    // before; the label must not move.
    for (const auto& c : cases) {
        EXPECT_EQ(shortDayText(QString::fromLatin1(c.day), english), QString::fromLatin1(c.text))
            << c.day;
    }
    EXPECT_EQ(shortDayText(QStringLiteral("2025-03-05"), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("5 März"));
}

TEST(PeriodPhrasesTest, UnknownLengthsReadAsTwentyEightDays) {
    EXPECT_EQ(PeriodPhrases::periodOf(14), PerformancePeriod::month);
    EXPECT_EQ(PeriodPhrases::periodOf(90), PerformancePeriod::quarter);
    EXPECT_EQ(PeriodPhrases::last(PeriodPhrases::periodOf(14)), QStringLiteral("the last 28 days"));
    EXPECT_EQ(PeriodPhrases::before(PerformancePeriod::year), QStringLiteral("the year before"));
}

TEST(PerformancePageDataTest, LedeSharesAndCards) {
    // 52 of 1000 downloads and 52 of 1000 impressions both give 5.2%. The name is passed with its
    // own trailing space and goes straight into the sentence. With no impressions and no downloads
    // the percentages are left out, as there is nothing to divide by.
    const StorefrontPerformance s = textsStorefront(QStringLiteral("us"), 1000, 52, 0, 1000);
    EXPECT_EQ(PerformancePageData::ledeText(s, QStringLiteral("United States ")),
              QStringLiteral("Search brings 5.2% of your United States downloads, 5.2% of people "
                             "who see you there download."));
    const StorefrontPerformance none = textsStorefront(QStringLiteral("us"), 0, 0, 0, 0);
    EXPECT_EQ(PerformancePageData::ledeText(none, QString()),
              QStringLiteral("People saw you in search 0 times."));

    PerformanceReport report;
    report.period = PerformancePeriod::month;
    StorefrontPerformance us = textsStorefront(QStringLiteral("us"), 0, 0, 0, 10);
    us.search.trialStarts = 1200;
    us.search.trialConversions = 1300;
    report.storefronts = {us};
    report.total = us;
    // The report holds us and the request says US: the lookup does not depend on case.
    const PerformancePageData data =
        PerformancePageData::build(report, PerformanceScope::storefront, QStringLiteral("US"));
    ASSERT_EQ(data.cards.size(), 4);
    EXPECT_EQ(data.cards[1].value, QStringLiteral("\u2013"));
    EXPECT_EQ(data.cards[2].value, QStringLiteral("0%"));
    // 1300 conversions of 1200 trials would be 108%. The card stops at 100%, and its note keeps
    // the real counts.
    EXPECT_EQ(data.cards[3].value, QStringLiteral("100%"));
    EXPECT_EQ(data.cards[3].note, QStringLiteral("1300 of 1200 trials"));
    EXPECT_TRUE(data.diagnosis.has_value());
}

TEST(PerformancePageDataTest, AMissingStorefrontShowsNoFiguresAndAllHasNoDiagnosis) {
    PerformanceReport report;
    report.total = textsStorefront(QStringLiteral("all"), 500, 40, 2, 60);
    report.storefronts = {textsStorefront(QStringLiteral("de"), 500, 40, 2, 60)};
    report.dailySearch[QStringLiteral("all")] = textsDays(3);
    // Without a row for us there is nothing to focus on, so build leaves the lede and the cards
    // out and does not fall back on the total.
    const PerformancePageData missing =
        PerformancePageData::build(report, PerformanceScope::storefront, QStringLiteral("us"));
    EXPECT_FALSE(missing.focused);
    EXPECT_FALSE(missing.lede);
    EXPECT_TRUE(missing.cards.isEmpty());
    const PerformancePageData all =
        PerformancePageData::build(report, PerformanceScope::all, QStringLiteral("us"));
    EXPECT_EQ(all.nameInSentence, QStringLiteral("all storefronts"));
    EXPECT_FALSE(all.diagnosis);
    EXPECT_TRUE(all.showsCharts);
    EXPECT_EQ(all.cards.size(), 3);
}

TEST(PerformancePageDataTest, SparklinesGroupLongSeriesByWeek) {
    EXPECT_EQ(PerformancePageData::impressionSeries(textsDays(60)).size(), 60);
    const QList<SearchDay> long61 = textsDays(61);
    const QList<double> weeks = PerformancePageData::impressionSeries(long61);
    // 60 days stay daily, and 61 are grouped. They make 8 full weeks with 5 days left over, so
    // there are 9 values, and the last one sums days 56 to 60: 66 + 67 + 68 + 69 + 70 is 340.
    ASSERT_EQ(weeks.size(), 9);
    double lastFive = 0;
    for (int i = 56; i < 61; ++i) {
        lastFive += double(long61[i].impressions);
    }
    EXPECT_EQ(weeks.last(), lastFive);
    QList<SearchDay> gaps = textsDays(3);
    // A day without impressions has no rate and is skipped, not counted as zero, so three days
    // give two values.
    gaps[1].impressions = 0;
    EXPECT_EQ(PerformancePageData::rateSeries(gaps).size(), 2);
}

TEST(PerformancePageDataTest, ComparisonNeedsTwentyImpressionsInACompletePeriod) {
    StorefrontPerformance s = textsStorefront(QStringLiteral("us"), 20, 0, 0, 0);
    s.previousIsComplete = true;
    s.previousSearch.impressions = 19;
    EXPECT_FALSE(PerformancePageData::comparisonOf(s, PerformancePeriod::month));
    s.previousSearch.impressions = 20;
    const auto comparison = PerformancePageData::comparisonOf(s, PerformancePeriod::month);
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->change, 0.0);
    EXPECT_EQ(comparison->text, QStringLiteral("vs the 28 days before"));
    s.previousIsComplete = false;
    EXPECT_FALSE(PerformancePageData::comparisonOf(s, PerformancePeriod::month));
}

TEST(SearchBucketsTest, AYearGivesFiftyThreeWeeksTheLastOfOneDay) {
    const QList<SearchDay> year = textsDays(365);
    const QList<SearchDay> weeks = searchBuckets(year, true);
    // 365 is 52 * 7 + 1, so the 53rd week holds a single day and equals it. A week takes the date
    // of its first day, which is why the second one carries that of year[7].
    ASSERT_EQ(weeks.size(), 53);
    EXPECT_EQ(weeks[1].date, year[7].date);
    EXPECT_EQ(weeks.last().impressions, year.last().impressions);
    EXPECT_EQ(searchBuckets(textsDays(5), true).size(), 1);
    EXPECT_EQ(searchBuckets(year, false).size(), 365);
}

TEST(FunnelStagesTest, BarsAndNotes) {
    // Strictly to scale, 1 of 10000 on a width of 240 would be 0.024 and could not be seen. It
    // gets 40 instead, and zero gets 34, so the two still differ. A negative count with a negative
    // scale also ends at 34.
    EXPECT_EQ(FunnelStages::barWidth(0, 10000, 240), 34);
    EXPECT_EQ(FunnelStages::barWidth(1, 10000, 240), 40);
    EXPECT_EQ(FunnelStages::barWidth(10000, 10000, 240), 240);
    EXPECT_EQ(FunnelStages::barWidth(-5, -1, 240), 34);

    StorefrontPerformance focused = textsStorefront(QStringLiteral("us"), 0, 0, 0, 0);
    focused.search.trialStarts = 1234;
    focused.search.trialConversions = 2000;
    const StorefrontPerformance overall = textsStorefront(QStringLiteral("all"), 100, 10, 0, 10);
    const QList<FunnelStage> stages =
        FunnelStages::make(FunnelDiagnosis::Kind::seenNotChosen, focused, overall);
    EXPECT_EQ(stages[0].stepNote, QStringLiteral("No downloads yet"));
    EXPECT_TRUE(stages[0].noteIsWarning);
    EXPECT_TRUE(stages[1].outline.has_value());
    EXPECT_EQ(stages[1].stepNote, QStringLiteral("100% of 1234 trials"));

    focused.search.impressions = 1000;
    focused.search.firstDownloads = 20;
    const QList<FunnelStage> seen =
        FunnelStages::make(FunnelDiagnosis::Kind::seenNotChosen, focused, overall);
    // 20 of 1000 is 2.0%, against 10 of 100 overall. The same figures under the healthy kind below
    // lose both the comparison and the warning.
    EXPECT_EQ(seen[0].stepNote,
              QStringLiteral("2.0% of those who saw you \u00b7 10% across all storefronts"));
    const QList<FunnelStage> healthy =
        FunnelStages::make(FunnelDiagnosis::Kind::healthy, focused, overall);
    EXPECT_EQ(healthy[0].stepNote, QStringLiteral("2.0% of those who saw you"));
    EXPECT_FALSE(healthy[0].noteIsWarning);
    EXPECT_FALSE(FunnelStages::look(FunnelDiagnosis::Kind::noBuyers).opensPlan);
}

TEST(StorefrontRowsTest, SortsWithRowsWithoutAValueLast) {
    QList<StorefrontPerformance> storefronts = {
        textsStorefront(QStringLiteral("us"), 100, 10, 0, 20),
        textsStorefront(QStringLiteral("de"), 0, 3, 0, 5),
        textsStorefront(QStringLiteral("fr"), 200, 20, 0, 40),
        textsStorefront(QStringLiteral("jp"), 0, 0, 0, 0),
    };
    const QList<StorefrontFigures> rows = StorefrontRows::rows(storefronts);
    // jp has no figures at all and gets no row. de stays: it has downloads without impressions, so
    // only its rate is missing.
    ASSERT_EQ(rows.size(), 3);
    for (bool ascending : {true, false}) {
        const QList<StorefrontFigures> byRate =
            StorefrontRows::sorted(rows, StorefrontColumn::downloadRate, ascending);
        // us and fr share a rate of 10 %: more downloads first in both directions; de has none.
        EXPECT_EQ(byRate[0].s.territory, QStringLiteral("fr"));
        EXPECT_EQ(byRate[2].s.territory, QStringLiteral("de"));
    }
    QList<StorefrontFigures> up = StorefrontRows::sorted(rows, StorefrontColumn::name, true);
    const QList<StorefrontFigures> down = StorefrontRows::sorted(rows, StorefrontColumn::name, false);
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(up, down);
    // The scale is the largest value in the column, here 200 from fr. Without rows it is 1 and not
    // 0, so it can still be divided by.
    EXPECT_EQ(StorefrontRows::scale(rows, StorefrontColumn::seen), 200);
    EXPECT_EQ(StorefrontRows::scale({}, StorefrontColumn::seen), 1);
}

TEST(StorefrontRowsTest, ShowsTwelveRowsUntilAskedForAll) {
    EXPECT_EQ(StorefrontRows::showAllTitle(12, false), std::nullopt);
    EXPECT_EQ(StorefrontRows::showAllTitle(13, false), QStringLiteral("Show All 13"));
    EXPECT_EQ(StorefrontRows::showAllTitle(13, true), QStringLiteral("Show Few"));
    EXPECT_EQ(StorefrontRows::shownCount(13, false), 12);
    EXPECT_EQ(StorefrontRows::shownCount(13, true), 13);
    EXPECT_EQ(StorefrontRows::tableHeight(0), 68);
}

TEST(SparklineTest, FlatOrBrokenSeriesStayFinite) {
    const double nan = std::nan("");
    for (const QList<double>& values :
         {QList<double>{5, 5, 5}, QList<double>{nan, 1}, QList<double>{nan, nan}, QList<double>{0, 3}}) {
        // Equal values have no spread to divide by, and a NaN carries through arithmetic, so
        // either could end in a coordinate that cannot be drawn. The flat pair below sits at half
        // the height: 28 / 2 is 14.
        for (const QPointF& point : Sparkline::points(values, 72, 28)) {
            EXPECT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y()));
        }
    }
    EXPECT_EQ(Sparkline::points({5, 5}, 72, 28)[0].y(), 14);
    EXPECT_TRUE(Sparkline::points({1, 2}, 0, 28).isEmpty());
}

// The area rises from the least value: a series without spread is a flat line with no area
// under it, one with spread fills down to the bottom edge.
TEST(SparklineTest, EqualValuesDrawAFlatLineAndNoArea) {
    struct Case {
        QList<double> values;
        bool filledBelow;
    };
    for (const Case& c : {Case{{5, 5, 5, 5}, false}, Case{{1, 5, 3, 4}, true}}) {
        Sparkline line(c.values, 72, 28, Palette::accent());
        const QImage picture = test::renderWidget(line, false, 1).convertToFormat(QImage::Format_ARGB32);
        const QRgb ground = picture.pixel(0, picture.height() - 1);
        int inkedBelow = 0;
        int inkedLine = 0;
        for (int x = 4; x < picture.width() - 4; ++x) {
            // For equal values the line lies at y 14, so ink from row 18 down can only come from a
            // filled area, while rows 12 to 15 below catch the line itself.
            for (int y = 18; y < picture.height(); ++y) {
                inkedBelow += picture.pixel(x, y) != ground ? 1 : 0;
            }
            for (int y = 12; y <= 15; ++y) {
                inkedLine += picture.pixel(x, y) != ground ? 1 : 0;
            }
        }
        EXPECT_EQ(inkedBelow > 0, c.filledBelow);
        if (!c.filledBelow) {
            // At a width of 72 the loop visits 64 columns, so more than 60 inked pixels rules out
            // a line that is missing or only a dot.
            EXPECT_GT(inkedLine, 60);
        }
    }
}

} // namespace
} // namespace vantora
