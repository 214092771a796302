#include <gtest/gtest.h>

#include <limits>

#include "reports/PeriodTotals.h"
#include "reports/SubscriptionActivityDay.h"

namespace vantora {
namespace {

constexpr qint64 most = std::numeric_limits<qint64>::max();
constexpr qint64 least = std::numeric_limits<qint64>::min();

TEST(SaturatingSumsTest, TotalsStopAtTheLimitsInsteadOfWrapping) {
    DailyMetric huge;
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
    day.add(day);
    EXPECT_EQ(day.renewals, most);
    EXPECT_EQ(day.recoveries, 2);
}

} // namespace
} // namespace vantora
