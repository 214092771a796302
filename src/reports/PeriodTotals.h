#pragma once

#include "reports/DailyMetric.h"

namespace vantora {

// Figures of many daily rows summed, with the meanings of the daily figures of the same names.
struct PeriodTotals {
    qint64 impressions = 0;
    qint64 pageViews = 0;
    qint64 firstDownloads = 0;
    qint64 redownloads = 0;
    double proceeds = 0;
    qint64 purchases = 0;
    qint64 payers = 0;
    qint64 newPayers = 0;
    double newProceeds = 0;
    qint64 trialStarts = 0;
    qint64 trialConversions = 0;
    qint64 paidStarts = 0;

    // Adds each of the row's twelve figures to the total of the same name.
    void add(const DailyMetric& metric);

    bool operator==(const PeriodTotals& other) const = default;
};

} // namespace vantora
