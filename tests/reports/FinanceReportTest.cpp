/*
 * Builds small sets of subscription states, sales and activity rows and checks the finance report
 * made from them. Duration texts become billing periods per month, product summaries combine that
 * factor with recent proceeds per purchase, and `FinanceReport::build` puts both into a window of
 * days. The data is chosen around borders: the day before the window, the last of the 90 days that
 * count for earnings, refunds and days without rows. Dates are ISO day strings throughout, and a
 * figure that cannot be worked out is expected as an empty optional, not as zero.
 */
#include <gtest/gtest.h>

#include "reports/FinanceReport.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// The last two counts stay zero, so in these tests a product's active subscriptions are its paid
// plus its cancelling ones: 20 and 5 make 25.
SubscriptionStateDay state(const char* date, const char* product, const char* duration, qint64 paid,
                           qint64 cancelling = 0) {
    return SubscriptionStateDay{q(date), q(product), q(duration), paid, cancelling, 0, 0};
}

// Customer sales default to zero because most tests look only at purchases and proceeds.
SalesDay sale(const char* date, const char* product, const char* territory, qint64 purchases,
              double proceeds, double sales = 0) {
    return SalesDay{q(date), q(product), q(territory), purchases, proceeds, sales};
}

TEST(FinanceReportTest, DurationsGiveBillingPeriodsPerMonth) {
    // A factor is the number of billing periods that fit in an average month: a year gives 1/12, a
    // week 52/12 and three days 365/12/3. Case and extra spaces do not matter, but the text must
    // be a positive whole number followed by one known unit and nothing else.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1 Month", 1.0},
        {"2 Months", 0.5},
        {"6 Months", 0.16666666666666666},
        {"1 Year", 0.08333333333333333},
        {"1 Week", 4.333333333333333},
        {"2 Weeks", 2.1666666666666665},
        {"3 Days", 10.13888888888889},
        {"  1   MONTH ", 1.0},
        {"Month", std::nullopt},
        {"1 Month Plan", std::nullopt},
        {"0 Months", std::nullopt},
        {"-1 Month", std::nullopt},
        {"one Month", std::nullopt},
        {"1 Fortnight", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [duration, factor] : cases) {
        // This compares the doubles exactly, so a formula that is equal on paper but rounds
        // differently in the last bit fails here.
        EXPECT_EQ(monthlyFactor(q(duration)), factor) << duration;
    }
}

TEST(FinanceReportTest, ProductsEarnByTheirRecentPurchases) {
    FinanceReport::PurchaseMap perPurchase;
    // The pair holds proceeds first and purchases second: 60.0 over 10 gives Pro 6.0 per billing
    // period.
    perPurchase.insert(q("Pro"), {60.0, 10});
    // Proceeds with zero purchases give nothing to divide by, so Lite ranks among the products
    // without earnings.
    perPurchase.insert(q("Lite"), {5.0, 0});
    // The 99 on March 30 must not show up, as only rows of the requested state date count. That
    // leaves four products, with Pro at 20 paid.
    const QList<SubscriptionStateDay> states = {
        state("2025-03-30", "Pro", "1 Month", 99),  state("2025-03-31", "Annual", "1 Year", 40),
        state("2025-03-31", "Lite", "1 Month", 30), state("2025-03-31", "Pro", "1 Month", 20, 5),
        state("2025-03-31", "Zed", "1 Month", 2),
    };
    const QList<ProductSummary> products = productSummaries(q("2025-03-31"), states, perPurchase);
    ASSERT_EQ(products.size(), 4);
    // Monthly revenue is active subscriptions times earnings per period times periods per month:
    // (20 + 5) × 6.0 × 1.0 = 150.0.
    EXPECT_EQ(products[0], (ProductSummary{q("Pro"), q("1 Month"), 20, 5, 0, 0, 6.0, 150.0}));
    // Without sales in the last 90 days a product sorts as if it earned nothing.
    EXPECT_EQ(products[1].product, q("Annual"));
    EXPECT_FALSE(products[1].proceedsPerPeriod);
    EXPECT_FALSE(products[1].mrr);
    EXPECT_EQ(products[2].product, q("Lite"));
    EXPECT_EQ(products[3].product, q("Zed"));
    // Without a state date there is no day to summarise, so the list is empty even though states
    // were passed.
    EXPECT_TRUE(productSummaries(std::nullopt, states, perPurchase).isEmpty());
}

TEST(FinanceReportTest, WindowsEndOnTheLatestDayOfTheData) {
    // The latest state is far older than the latest sale, which shows that the window's end comes
    // from the data as a whole and not from the states.
    const FinanceData data{
        {state("2025-01-15", "Pro", "1 Month", 1)}, {sale("2025-03-31", "Pro", "us", 1, 1.0)}, {}};
    // Both ends belong to the window, so the start lies one day less than the length before the
    // end: March 25 to 31 is 7 days.
    const std::pair<PerformancePeriod, const char*> cases[] = {
        {PerformancePeriod::week, "2025-03-25"},
        {PerformancePeriod::month, "2025-03-04"},
        {PerformancePeriod::year, "2024-04-01"},
    };
    for (const auto& [period, start] : cases) {
        const auto report = FinanceReport::build(data, period);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->window,
                  (PerformanceWindow{q(start), q("2025-03-31"), periodDays(period)}));
        EXPECT_EQ(report->firstDate, q("2025-01-15"));
        // The state date is the latest day with states up to the window's end. It may lie before
        // the window's start, as it does here for the week and the month.
        EXPECT_EQ(report->stateDate, q("2025-01-15"));
    }
    // Data without a single row has no latest day to end on, so there is no report at all.
    EXPECT_FALSE(FinanceReport::build(FinanceData{}, PerformancePeriod::week));
}

TEST(FinanceReportTest, ReportSumsTheWindowAndRecurringRevenue) {
    FinanceData data;
    // March 24 is the day before the window and supplies the previous figures. March 23 must not
    // be used for them, and its 50 would stand out if it were.
    data.states = {
        state("2025-03-23", "Pro", "1 Month", 50),    state("2025-03-24", "Pro", "1 Month", 18, 2),
        state("2025-03-28", "Pro", "1 Month", 19, 3), state("2025-03-30", "Pro", "1 Month", 20, 5),
        state("2025-03-30", "Year", "1 Year", 12),
    };
    // The 90 days ending on March 31 start on January 1, so the first sale is just inside and the
    // one from December 31 just outside. Its 100 purchases would pull the earnings per purchase
    // far down if it were counted.
    data.sales = {
        // Old enough for the per-purchase earnings, too old for the window.
        sale("2025-01-01", "Pro", "us", 4, 24.0, 40.0),
        sale("2024-12-31", "Pro", "us", 100, 1.0, 1.0),
        sale("2025-03-25", "Pro", "us", 3, 18.0, 30.0),
        sale("2025-03-26", "Pro", "de", 3, 18.0, 30.0),
        // A refund: counts in the window's sums but not per purchase.
        sale("2025-03-27", "Pro", "de", -1, -6.0, -10.0),
        sale("2025-03-27", "Year", "fr", 0, 2.0, 0.0),
    };
    // The first row is a day too early for the window. The last one is the only data on March 31
    // and so sets the window's end.
    data.activity = {
        {q("2025-03-24"), q("Pro"), 50, 0, 0, 0, 0, 0, 0, 0},
        {q("2025-03-25"), q("Pro"), 1, 2, 3, 4, 5, 6, 7, 8},
        {q("2025-03-31"), q("Year"), 1, 1, 1, 1, 1, 1, 1, 1},
    };
    const auto report = FinanceReport::build(data, PerformancePeriod::week);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->window, (PerformanceWindow{q("2025-03-25"), q("2025-03-31"), 7}));
    EXPECT_EQ(report->stateDate, q("2025-03-30"));
    EXPECT_EQ(report->salesFirstDate, q("2024-12-31"));
    EXPECT_EQ(report->firstDate, q("2024-12-31"));

    // Pro earned 60 dollars from 10 purchases in the 90 days: 6 a purchase, 25 active.
    ASSERT_EQ(report->products.size(), 2);
    EXPECT_EQ(report->products[0].product, q("Pro"));
    EXPECT_EQ(report->products[0].mrr, 150.0);
    // Year sold no purchases in the 90 days, so it has no revenue figure. The report's total then
    // adds up the products that have one, which is Pro alone.
    EXPECT_FALSE(report->products[1].mrr);
    EXPECT_EQ(report->mrr, 150.0);
    // Active subscriptions need no earnings, so Year counts here: 25 + 12.
    EXPECT_EQ(report->activeSubscriptions(), 37);
    // March 24 has 18 + 2 = 20 active, valued at the same 6.0 per purchase.
    EXPECT_EQ(report->previousMRR, 120.0);
    EXPECT_EQ(report->previousActive, 20);

    // The refund lowers every sum: 3 + 3 - 1 + 0 purchases, 18 + 18 - 6 + 2 proceeds and 30 + 30 -
    // 10 + 0 sales.
    EXPECT_EQ(report->purchases, 5);
    EXPECT_EQ(report->proceeds, 32.0);
    EXPECT_EQ(report->sales, 50.0);
    // The two rows inside the window are added field by field. The sum carries the window's last
    // day and "all" in place of a product.
    EXPECT_EQ(report->activity,
              (SubscriptionActivityDay{q("2025-03-31"), q("all"), 2, 3, 4, 5, 6, 7, 8, 9}));
    // Days without sales are filled with zero. March 27 joins the refund of -6 with Year's 2,
    // giving -4.
    EXPECT_EQ(report->dailyProceeds, (QList<FinanceReport::DayValue>{{q("2025-03-25"), 18.0},
                                                                     {q("2025-03-26"), 18.0},
                                                                     {q("2025-03-27"), -4.0},
                                                                     {q("2025-03-28"), 0.0},
                                                                     {q("2025-03-29"), 0.0},
                                                                     {q("2025-03-30"), 0.0},
                                                                     {q("2025-03-31"), 0.0}}));
    // Unlike proceeds, days without states are left out, since a zero would read as having no
    // subscribers.
    EXPECT_EQ(report->dailyActive,
              (QList<FinanceReport::DayValue>{{q("2025-03-28"), 22.0}, {q("2025-03-30"), 37.0}}));
    // Territories come by falling proceeds. Germany's are net of the refund: 18 - 6 = 12 from 3 -
    // 1 = 2 purchases.
    EXPECT_EQ(report->territories, (QList<FinanceReport::TerritoryTotals>{
                                       {q("us"), 18.0, 3}, {q("de"), 12.0, 2}, {q("fr"), 2.0, 0}}));
}

TEST(FinanceReportTest, TheDayBeforeTheWindowNeedsStatesOfItsOwn) {
    FinanceData data;
    data.states = {state("2025-03-23", "Pro", "1 Month", 50),
                   state("2025-03-31", "Pro", "1 Month", 10)};
    const auto report = FinanceReport::build(data, PerformancePeriod::week);
    ASSERT_TRUE(report);
    // The window starts on March 25, so the previous figures need states of March 24. Those of
    // March 23 are not carried forward.
    EXPECT_FALSE(report->previousMRR);
    EXPECT_FALSE(report->previousActive);
    // States alone: sums are zero, and every day since the data began has a proceeds entry.
    EXPECT_EQ(report->proceeds, 0.0);
    EXPECT_TRUE(report->territories.isEmpty());
    EXPECT_FALSE(report->salesFirstDate);
    EXPECT_EQ(report->dailyProceeds.size(), 7);
    EXPECT_EQ(report->dailyActive, (QList<FinanceReport::DayValue>{{q("2025-03-31"), 10.0}}));

    // Given an end day before the latest states, the states of that day or earlier count.
    const auto earlier = FinanceReport::build(data, PerformancePeriod::week, q("2025-03-30"));
    EXPECT_EQ(earlier->stateDate, q("2025-03-23"));
    EXPECT_EQ(earlier->dailyProceeds.size(), 7);
    EXPECT_TRUE(earlier->dailyActive.isEmpty());
    // An end day before all the data still gives a report, but one without a state date or daily
    // entries.
    EXPECT_EQ(FinanceReport::build(data, PerformancePeriod::week, q("2025-03-20"))->stateDate,
              std::nullopt);
    EXPECT_TRUE(FinanceReport::build(data, PerformancePeriod::week, q("2025-03-20"))
                    ->dailyProceeds.isEmpty());
}

TEST(FinanceReportTest, ReportsCompareByWindowProductsProceedsAndRevenue) {
    const FinanceData data{
        {state("2025-03-31", "Pro", "1 Month", 10)}, {sale("2025-03-31", "Pro", "us", 1, 5.0)}, {}};
    const FinanceReport report = *FinanceReport::build(data, PerformancePeriod::week);
    FinanceReport other = report;
    // Purchases and territories are not part of the comparison, so changing them leaves the
    // reports equal.
    other.purchases = 99;
    other.territories.clear();
    EXPECT_EQ(other, report);
    other.proceeds = 6.0;
    EXPECT_NE(other, report);
    other = report;
    // The report starts with a revenue of 10 × 5.0 = 50, so clearing it is a real change, and the
    // only one after the fresh copy.
    other.mrr.reset();
    EXPECT_NE(other, report);
}

} // namespace
} // namespace vantora
