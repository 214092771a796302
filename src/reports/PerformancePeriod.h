#pragma once

#include <array>
#include <optional>

#include <QtGlobal>

namespace vantora {

// The lengths of time the performance figures are summed over; the value is the length in days.
enum class PerformancePeriod { week = 7, month = 28, quarter = 90, year = 365 };

inline constexpr std::array<PerformancePeriod, 4> allPerformancePeriods = {
    PerformancePeriod::week, PerformancePeriod::month, PerformancePeriod::quarter,
    PerformancePeriod::year};

inline int periodDays(PerformancePeriod period) {
    return static_cast<int>(period);
}

// 7, 28, 90 and 365 give their period; any other number none.
std::optional<PerformancePeriod> performancePeriodFromDays(qint64 days);

} // namespace vantora
