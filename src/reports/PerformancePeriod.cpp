/*
 * Looks a day count up among the listed periods, so one missing from allPerformancePeriods is
 * never found.
 */
#include "reports/PerformancePeriod.h"

namespace vantora {

std::optional<PerformancePeriod> performancePeriodFromDays(qint64 days) {
    for (const PerformancePeriod period : allPerformancePeriods) {
        if (periodDays(period) == days) {
            return period;
        }
    }
    return std::nullopt;
}

} // namespace vantora
