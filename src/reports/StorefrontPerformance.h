#pragma once

#include <QString>

#include "reports/PeriodTotals.h"

namespace vantora {

// One storefront's figures of a period, or those of every storefront under "all".
struct StorefrontPerformance {
    // Lower-case storefront code, or "all" for the total row.
    QString territory;
    // App Store search rows of the window.
    PeriodTotals search;
    // Rows of every source in the window.
    PeriodTotals all;
    // App Store search rows of the equally long window just before.
    PeriodTotals previousSearch;
    // True when the data reaches back to the first day of that earlier window.
    bool previousIsComplete = false;

    bool operator==(const StorefrontPerformance& other) const = default;
};

} // namespace vantora
