#pragma once

#include "reports/DailyMetric.h"
#include "reports/MetricFigures.h"

namespace vantora {

// Figures of many daily rows summed (add() takes each row), with the meanings of the daily
// figures of the same names.
struct PeriodTotals : MetricFigures {
    bool operator==(const PeriodTotals& other) const = default;
};

} // namespace vantora
