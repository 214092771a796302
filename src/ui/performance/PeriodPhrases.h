#pragma once

#include <QString>

#include "reports/PerformancePeriod.h"

namespace vantora {

// How the report pages name a period in their sentences.
struct PeriodPhrases {
    // The stored number of days as a period; a number that names none counts as 28 days.
    static PerformancePeriod periodOf(qint64 days);
    // "the last 7 days", "the last 28 days", "the last 3 months", "the last year".
    static QString last(PerformancePeriod period);
    // "the 7 days before" … "the year before".
    static QString before(PerformancePeriod period);
    // "7 days ago" … "a year ago".
    static QString ago(PerformancePeriod period);
};

// The user default both report pages read their period from.
inline QString performancePeriodKey() {
    return QStringLiteral("performance.period");
}

} // namespace vantora
