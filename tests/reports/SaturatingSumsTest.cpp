/*
 * Checks that sums of 64-bit counts stop at the largest or smallest value instead of wrapping
 * round. One test adds metric and activity objects directly; the other sends report texts through
 * the finance data, so that parsing and merging are covered as well. Figures far from the limits
 * must still add exactly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "reports/FinanceData.h"
#include "reports/PeriodTotals.h"
#include "reports/SubscriptionActivityDay.h"

namespace vantora {
namespace {

constexpr qint64 most = std::numeric_limits<qint64>::max();
constexpr qint64 least = std::numeric_limits<qint64>::min();

TEST(SaturatingSumsTest, TotalsStopAtTheLimitsInsteadOfWrapping) {
    DailyMetric huge;
    // Fits on its own, but twice this is 1.8e19, beyond the limit of about 9.22e18. The negative
    // figure does the same at the lower end.
    huge.impressions = 9'000'000'000'000'000'000;
    huge.paidStarts = -9'000'000'000'000'000'000;
    huge.purchases = 5;
    PeriodTotals totals;
    totals.add(huge);
    totals.add(huge);
    EXPECT_EQ(totals.impressions, most);
    EXPECT_EQ(totals.paidStarts, least);
    EXPECT_EQ(totals.purchases, 10);

    SubscriptionActivityDay day;
    day.renewals = most - 1;
    day.recoveries = 1;
    // The object is added to itself, so it is source and target at once. Recoveries go from 1 to
    // 2, while renewals would pass the limit and stay there.
    day.add(day);
    EXPECT_EQ(day.renewals, most);
    EXPECT_EQ(day.recoveries, 2);
}

TEST(SaturatingSumsTest, FinanceFiguresStopAtTheLimits) {
    const QString huge = QStringLiteral("9000000000000000000");
    const auto file = [](const char* report, const QString& text) {
        return ReportAggregator::File{QString::fromLatin1(report), "2025-03-02", "ONGOING", text};
    };
    // Each report repeats one row with the same key, so the two must merge into a single entry
    // whose sum overflows. The purchases carry a minus sign to reach the lower limit.
    const FinanceData data = FinanceData::fromReports(QList<ReportAggregator::File>{
        file("App Store Subscription State Report Standard",
             "Date\tSubscription Name\tState Metric\tCounts\n2025-03-01\tPro\tActive\t" + huge +
                 "\n2025-03-01\tPro\tActive\t" + huge + "\n"),
        file("App Store Purchases Standard",
             "Date\tContent Name\tTerritory\tPurchases\n2025-03-01\tPro\tUS\t-" + huge +
                 "\n2025-03-01\tPro\tUS\t-" + huge + "\n"),
        file("App Store Subscription Event Report Standard",
             "Event Date\tSubscription Name\tEvent Group\tCounts\n2025-03-01\tPro\tRenewal\t" +
                 huge + "\n2025-03-01\tPro\tRenewal\t" + huge + "\n"),
    });
    ASSERT_EQ(data.states.size(), 1);
    EXPECT_EQ(data.states[0].paid, most);
    ASSERT_EQ(data.sales.size(), 1);
    EXPECT_EQ(data.sales[0].purchases, least);
    ASSERT_EQ(data.activity.size(), 1);
    EXPECT_EQ(data.activity[0].renewals, most);
}

} // namespace
} // namespace vantora
