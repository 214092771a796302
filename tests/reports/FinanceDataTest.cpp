/*
 * Tests how report files become the three lists of FinanceData: subscription states, sales and
 * subscription activity. Each report test passes small tab-separated texts through file() to
 * fromReports() and compares the merged, sorted rows. The last test takes the same kind of data
 * through JSON and back, then removes keys to see decoding fail.
 */
#include <gtest/gtest.h>

#include "platform/JsonDecode.h"
#include "reports/FinanceData.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// The second and third values are the same for each file, so the tests differ only in report name
// and text.
ReportAggregator::File file(const char* report, const char* text) {
    return ReportAggregator::File{q(report), q("2025-03-02"), q("ONGOING"), q(text)};
}

const char* const stateReport = "App Store Subscription State Report Standard";
const char* const purchasesReport = "App Store Purchases Standard";
const char* const eventReport = "App Store Subscription Event Report Standard";

// The row itself is well formed, but a report of this name feeds none of the three lists.
TEST(FinanceDataTest, NoReportsGiveEmptyLists) {
    const FinanceData data = FinanceData::fromReports(
        {file("App Downloads Standard", "Date\tTerritory\tCounts\n2025-03-01\tUS\t4\n")});
    EXPECT_EQ(data, FinanceData{});
    EXPECT_TRUE(data.isEmpty());
}

TEST(FinanceDataTest, StatesAreCountedByTheFirstMatchingStateName) {
    const FinanceData data = FinanceData::fromReports(
        {file(stateReport, "Date\tSubscription Name\tSubscription Duration\tState Metric\tCounts\n"
                           "2025-03-01\tPro\t1 Month\tActive\t10\n"
                           "2025-03-01\tPro\t1 Year\tFree Trial Churn\t2.9\n"
                           "2025-03-01\tPro\t1 Month\tPAID CHURN\t3\n"
                           "2025-03-01\tPro\t1 Month\tBilling Retry\t-1.5\n"
                           "2025-03-01\tPro\t1 Month\tGrace Period\t4\n"
                           "2025-03-01\tPro\t1 Month\t\t1,000\n"
                           "2025-03-01\tPro\t1 Month\t\t5\n"
                           "2025-02-28\tPro\t1 Month\tActive\t7\n"
                           "2025-03-01\tBasic\t1 Week\tActive\t1\n")});
    // Pro on 2025-03-01 starts with 15, which is 10 active plus the 5 whose state is empty;
    // "1,000" adds nothing. The "1 Year" row has no entry of its own and is merged into this one,
    // so rows are grouped by date and name. Billing Retry and Grace Period share a figure, which
    // the negative count lowers. Fractional counts end up whole.
    EXPECT_EQ(data.states, (QList<SubscriptionStateDay>{
                               {q("2025-02-28"), q("Pro"), q("1 Month"), 7, 0, 0, 0},
                               {q("2025-03-01"), q("Basic"), q("1 Week"), 1, 0, 0, 0},
                               {q("2025-03-01"), q("Pro"), q("1 Month"), 15, 3, 2, 3}}));
}

// Territories are stored in lower case, so "US" and "us" become one row: 2 + 1 purchases, 13.98 +
// 6.99 proceeds and 19.98 + 9.99 sales.
TEST(FinanceDataTest, SalesMergeTerritoriesWhateverTheirCase) {
    const FinanceData data = FinanceData::fromReports({file(
        purchasesReport, "Date\tContent Name\tTerritory\tPurchases\tProceeds in USD\tSales in USD\n"
                         "2025-03-01\tPro\tUS\t2\t13.98\t19.98\n"
                         "2025-03-01\tPro\tus\t1\t6.99\t9.99\n"
                         "2025-03-01\tPro\tDE\t1\t5.5\tabc\n"
                         "2025-03-01\tAddon\tUS\t1\t0.7\t0.99\n")});
    // Stops the test on a wrong size, since the lines below index the list.
    ASSERT_EQ(data.sales.size(), 3);
    EXPECT_EQ(data.sales[0], (SalesDay{q("2025-03-01"), q("Addon"), q("us"), 1, 0.7, 0.99}));
    // The sales text "abc" counts as 0 and the rest of its row is kept.
    EXPECT_EQ(data.sales[1], (SalesDay{q("2025-03-01"), q("Pro"), q("de"), 1, 5.5, 0}));
    EXPECT_EQ(data.sales[2].territory, q("us"));
    EXPECT_EQ(data.sales[2].purchases, 3);
    // Sums of such decimals can be off in the last bits, so they are compared with a tolerance,
    // while the single values above are compared exactly.
    EXPECT_DOUBLE_EQ(data.sales[2].proceeds, 20.97);
    EXPECT_DOUBLE_EQ(data.sales[2].sales, 29.97);
}

// The counts 1 to 8 differ, so a group added to the wrong figure would show.
TEST(FinanceDataTest, EventsCountOnlyUnderTheirExactGroup) {
    const FinanceData data = FinanceData::fromReports(
        {file(eventReport, "Event Date\tSubscription Name\tEvent Group\tCounts\n"
                           "2025-03-01\tPro\tOffer start\t1\n"
                           "2025-03-01\tPro\tPaid subscription from offer\t2\n"
                           "2025-03-01\tPro\tPaid subscription start\t3\n"
                           "2025-03-01\tPro\tRenewal\t4\n"
                           "2025-03-01\tPro\tVoluntary churn\t5\n"
                           "2025-03-01\tPro\tInvoluntary churn\t6\n"
                           "2025-03-01\tPro\tEnter billing issue\t7\n"
                           "2025-03-01\tPro\tRecovery from billing issue\t8\n"
                           "2025-03-01\tPro\tRenewal\t10\n"
                           "2025-03-02\tPro\trenewal\t9\n")});
    // The two Renewal rows add up to 4 + 10 = 14. Lower-case "renewal" matches no group, unlike
    // state names, where case is ignored, yet its day still gets a row with all figures zero.
    EXPECT_EQ(data.activity,
              (QList<SubscriptionActivityDay>{{q("2025-03-01"), q("Pro"), 1, 2, 3, 14, 5, 6, 7, 8},
                                              {q("2025-03-02"), q("Pro")}}));
}

TEST(FinanceDataTest, StoredDataReadsBackAndFailsOnMissingKeys) {
    // One row in each list, which the row check below relies on when it takes the first element.
    const FinanceData data{{{q("2025-03-01"), q("Pro"), q("1 Month"), 15, 3, 2, 3}},
                           {{q("2025-03-01"), q("Pro"), q("us"), 3, 20.97, 29.97}},
                           {{q("2025-03-01"), q("Pro"), 1, 2, 3, 14, 5, 6, 7, 8}}};
    const QJsonObject json = data.toJson();
    EXPECT_EQ(FinanceData::fromJson(json), data);

    for (const char* key : {"states", "sales", "activity"}) {
        QJsonObject broken = json;
        broken.remove(QLatin1String(key));
        EXPECT_THROW(FinanceData::fromJson(broken), DecodingError) << key;
    }
    const std::pair<const char*, const char*> rowKeys[] = {
        {"states", "duration"}, {"sales", "sales"}, {"activity", "recoveries"}};
    // Pairs of a list and a key inside its rows. In the second pair "sales" is first the list and
    // then the figure of the same name.
    for (const auto& [list, key] : rowKeys) {
        QJsonObject broken = json;
        QJsonObject row = broken.value(QLatin1String(list)).toArray().first().toObject();
        row.remove(QLatin1String(key));
        // The row taken out above is a copy, so removing its key doesn't change the object until
        // the row is put back. As the list had one row, nothing else in it is lost.
        broken.insert(QLatin1String(list), QJsonArray{row});
        EXPECT_THROW(FinanceData::fromJson(broken), DecodingError) << list << "." << key;
    }
}

} // namespace
} // namespace vantora
