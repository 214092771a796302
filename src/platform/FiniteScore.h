#pragma once

#include <cmath>

namespace vantora {

// A classifier score or composite that is not a finite number counts as 0, so that one bad
// answer can neither poison a mean nor break an ordering.
inline double finiteScore(double value) {
    return std::isfinite(value) ? value : 0.0;
}

} // namespace vantora
