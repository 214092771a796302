/*
 * Feeds search totals of one storefront and an average into `FunnelDiagnosis::make` and checks the
 * verdict and its wording. The checks run in a fixed order: enough impressions first, then
 * conversion against the average, then earnings per download if that check is on. A storefront
 * that passes them is healthy. The limits depend on the period, so the cases sit in pairs just
 * below and on a limit. The texts are compared whole, so any change of wording or number format
 * has to be made here too.
 */
#include <gtest/gtest.h>

#include "reports/FunnelDiagnosis.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using Kind = FunnelDiagnosis::Kind;

// Redownloads come after proceeds although the struct is filled in another order, because few
// cases need them. Totals not set here keep their defaults.
PeriodTotals searchTotals(qint64 impressions, qint64 firstDownloads, double proceeds = 0,
                          qint64 redownloads = 0) {
    PeriodTotals totals;
    totals.impressions = impressions;
    totals.firstDownloads = firstDownloads;
    totals.redownloads = redownloads;
    totals.proceeds = proceeds;
    return totals;
}

// The same totals serve for both current figures, and the period before is left empty, as the
// verdicts here rest on the current search figures.
StorefrontPerformance storefront(const PeriodTotals& search) {
    return StorefrontPerformance{q("de"), search, search, {}, true};
}

// Every storefront together: 10 % of a large audience downloads, each download earns $2.
const StorefrontPerformance overall = StorefrontPerformance{
    q("all"), searchTotals(100000, 10000, 20000), searchTotals(100000, 10000, 20000), {}, true};

// The average defaults to `overall`, which converts at 10 % and earns $2 a download, so each case
// only states how the storefront differs. "Germany" is the name for titles and "German" the form
// used inside sentences.
FunnelDiagnosis diagnose(const PeriodTotals& search, PerformancePeriod period,
                         bool earnings = false, const StorefrontPerformance& average = overall) {
    return FunnelDiagnosis::make(storefront(search), average, q("Germany"), q("German"), period,
                                 earnings);
}

TEST(FunnelDiagnosisTest, VerdictsFollowThePeriodsThresholds) {
    struct Case {
        PerformancePeriod period;
        PeriodTotals search;
        bool earnings;
        Kind kind;
    };
    // The impression limits fit 100 per 28 days, scaled to the period and rounded: 25 for 7 days,
    // 321 for 90 (321.4) and 1304 for 365 (1303.6). The buyers check needs 10 downloads in a month
    // and 5 in a week, and fails below four tenths of the average: $0.80 a download still passes
    // against $2, $0.799 does not. With 90 impressions in a month the missing audience decides
    // before earnings are looked at.
    const Case cases[] = {
        {PerformancePeriod::month, searchTotals(99, 10), false, Kind::notRanking},
        {PerformancePeriod::month, searchTotals(100, 10), false, Kind::healthy},
        {PerformancePeriod::week, searchTotals(24, 3), false, Kind::notRanking},
        {PerformancePeriod::week, searchTotals(25, 3), false, Kind::healthy},
        {PerformancePeriod::quarter, searchTotals(320, 40), false, Kind::notRanking},
        {PerformancePeriod::quarter, searchTotals(321, 40), false, Kind::healthy},
        {PerformancePeriod::year, searchTotals(1303, 200), false, Kind::notRanking},
        {PerformancePeriod::year, searchTotals(1304, 200), false, Kind::healthy},
        // 5 % against 10 % is below six tenths; 6 % is not.
        {PerformancePeriod::month, searchTotals(100, 5), false, Kind::seenNotChosen},
        {PerformancePeriod::month, searchTotals(100, 4, 0, 1), false, Kind::seenNotChosen},
        {PerformancePeriod::month, searchTotals(100, 6), false, Kind::healthy},
        // Earning $0.50 a download against $2 fails the buyers check, when it is on and the
        // storefront has enough downloads for it.
        {PerformancePeriod::month, searchTotals(100, 10, 5), true, Kind::noBuyers},
        {PerformancePeriod::month, searchTotals(100, 10, 5), false, Kind::healthy},
        {PerformancePeriod::month, searchTotals(90, 9, 4.5), true, Kind::notRanking},
        {PerformancePeriod::month, searchTotals(100, 9, 4.5), true, Kind::healthy},
        {PerformancePeriod::week, searchTotals(40, 4, 0), true, Kind::healthy},
        {PerformancePeriod::week, searchTotals(50, 5, 0), true, Kind::noBuyers},
        {PerformancePeriod::month, searchTotals(100, 10, 8), true, Kind::healthy},
        {PerformancePeriod::month, searchTotals(100, 10, 7.99), true, Kind::noBuyers},
    };
    for (const Case& test : cases) {
        // The failure text repeats the inputs, as the cases have no names to tell them apart.
        EXPECT_EQ(diagnose(test.search, test.period, test.earnings).kind, test.kind)
            << periodDays(test.period) << " days, " << test.search.impressions << " impressions, "
            << test.search.firstDownloads << " downloads, $" << test.search.proceeds;
    }

    // Without an audience to compare with, low conversion is no verdict of its own.
    const StorefrontPerformance empty{q("all"), {}, {}, {}, false};
    // One download from 100 impressions would be far below any usual average, but an average
    // without impressions has no rate to compare with. One download is also too few for the buyers
    // check.
    EXPECT_EQ(diagnose(searchTotals(100, 1), PerformancePeriod::month, true, empty).kind,
              Kind::healthy);
    // Default totals have zero impressions and must end at the first check, before anything is
    // divided by them.
    EXPECT_EQ(FunnelDiagnosis::make({}, {}, q("x"), {}, PerformancePeriod::week, true).kind,
              Kind::notRanking);
}

TEST(FunnelDiagnosisTest, SentencesNameThePlaceAndTheFigures) {
    // 6 of 30 is 20 %, above the average of 10 %, so the text adds the sentence that more
    // visibility should pay off.
    const FunnelDiagnosis few = diagnose(searchTotals(30, 6), PerformancePeriod::month);
    EXPECT_EQ(few.title, q("Few people see you in search in Germany"));
    EXPECT_EQ(few.detail,
              q("Your app showed up in German search results for 30 people in the last 28 days. "
                "The few who see you download at 20%, better than your 10% average, so more "
                "visibility should pay off. Ranking for more searches is the fix, which is what "
                "the keyword plan is for."));
    // 2 of 30 is under 7 %, below the average, so the encouraging sentence is dropped and only the
    // advice stays.
    EXPECT_EQ(diagnose(searchTotals(30, 2), PerformancePeriod::month).detail,
              q("Your app showed up in German search results for 30 people in the last 28 days. "
                "Ranking for more searches is the fix, which is what the keyword plan is for."));
    // All 19 downloaded, yet the sentence is missing: a rate from so few people is not quoted,
    // while one from 30 is.
    EXPECT_EQ(diagnose(searchTotals(19, 19), PerformancePeriod::month).detail,
              q("Your app showed up in German search results for 19 people in the last 28 days. "
                "Ranking for more searches is the fix, which is what the keyword plan is for."));

    // 420 of 12,345 is 3.40 %, written with one decimal as 3.4%, while a round average appears as
    // 10% without one. The rate is below the 6 % that six tenths of the average require.
    const FunnelDiagnosis seen = diagnose(searchTotals(12345, 420), PerformancePeriod::year);
    EXPECT_EQ(seen.kind, Kind::seenNotChosen);
    EXPECT_EQ(seen.title, q("People see you in search but few download"));
    EXPECT_EQ(seen.detail,
              q("3.4% of the 12,345 people who saw you in German search downloaded, against 10% "
                "across all storefronts. Check that the title and subtitle match what people "
                "search for here, then the icon and first screenshots."));

    // The totals convert at exactly 10 %, so the conversion check passes and the missing proceeds
    // decide. Zero proceeds get a sentence of their own instead of an average of $0.00.
    const FunnelDiagnosis unpaid =
        diagnose(searchTotals(123450, 12345, 0), PerformancePeriod::week, true);
    EXPECT_EQ(unpaid.title, q("Search brings downloads here but few buyers"));
    EXPECT_EQ(unpaid.detail,
              q("None of the 12345 people who downloaded from German search paid in the last 7 "
                "days, while a search download earns $2.00 across your storefronts. With this few "
                "downloads it can be chance; if it holds, look at price or the paywall for this "
                "market rather than keywords."));
    // $3.40 over 10 downloads is $0.34 each, which is below the limit of $0.80 but not zero, so
    // the text gives the average.
    EXPECT_EQ(diagnose(searchTotals(100, 10, 3.4), PerformancePeriod::month, true).detail,
              q("Each of the 10 downloads from German search earned $0.34 on average, while a "
                "search download earns $2.00 across your storefronts. With this few downloads it "
                "can be chance; if it holds, look at price or the paywall for this market rather "
                "than keywords."));

    // 250 of 1,000 is 25 %, and $625 over 250 downloads is $2.50 each, so both checks pass
    // clearly.
    const FunnelDiagnosis healthy =
        diagnose(searchTotals(1000, 250, 625), PerformancePeriod::quarter, true);
    EXPECT_EQ(healthy.title, q("Search is working in Germany"));
    EXPECT_EQ(healthy.detail,
              q("25% of the 1,000 people who saw you in German search downloaded, and each "
                "download earned $2.50. Ranking for more searches is the way to grow from here."));
    // With the earnings check off, the same totals must not mention money, even though proceeds
    // are there.
    EXPECT_EQ(diagnose(searchTotals(1000, 250, 625), PerformancePeriod::quarter).detail,
              q("25% of the 1,000 people who saw you in German search downloaded. Ranking for "
                "more searches is the way to grow from here."));

    // Without a place the title's name is used in the sentences too.
    EXPECT_EQ(FunnelDiagnosis::make(storefront(searchTotals(10, 0)), overall, q("Spain"), {},
                                    PerformancePeriod::quarter, false)
                  .detail,
              q("Your app showed up in Spain search results for 10 people in the last 3 months. "
                "Ranking for more searches is the fix, which is what the keyword plan is for."));
}

} // namespace
} // namespace vantora
