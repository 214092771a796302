#pragma once

#include <limits>

#include <QtNumeric>

namespace vantora {

// Adds a count into a running total, stopping at the 64-bit limits: report figures come from
// outside, and a sum that wrapped round to a negative number would be worse than one that is
// merely too large.
inline void addSaturating(qint64& total, qint64 amount) {
    if (qAddOverflow(total, amount, &total))
        total = amount > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace vantora
