#pragma once

#include <limits>

namespace vantora::test {

// The two doubles that tables of cases use to feed values no score may carry.
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace vantora::test
