#pragma once

#include <optional>

#include <QString>

#include "reports/PerformancePeriod.h"
#include "reports/StorefrontPerformance.h"

namespace vantora {

// The first step of one storefront's App Store search funnel that fails, judged against every
// storefront together, with a title and a sentence or two for the user.
struct FunnelDiagnosis {
    enum class Kind {
        // Few people see the app in search.
        notRanking,
        // People see it but download less than elsewhere.
        seenNotChosen,
        // Downloads come but earn much less than elsewhere.
        noBuyers,
        healthy,
    };

    Kind kind = Kind::healthy;
    QString title;
    QString detail;

    // `name` goes into titles, `place` (else `name`) into the sentences. The thresholds are set
    // for 28 days and scale with the period; `earnings` turns the earnings checks on.
    static FunnelDiagnosis make(const StorefrontPerformance& storefront,
                                const StorefrontPerformance& overall, const QString& name,
                                const std::optional<QString>& place, PerformancePeriod period,
                                bool earnings);

    bool operator==(const FunnelDiagnosis& other) const = default;
};

} // namespace vantora
