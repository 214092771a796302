/*
 * Turns a report period into the wording that sentences and metric notes are built from. The
 * phrase functions return bare fragments without a leading preposition, so the caller supplies
 * words such as "in" or "vs". In each switch the month case breaks out to the return at the end,
 * which also catches a value outside the enumeration, so every path yields text.
 */
#include "ui/performance/PeriodPhrases.h"

namespace vantora {

PerformancePeriod PeriodPhrases::periodOf(qint64 days) {
    // A number of days that matches no period becomes the month, so a stale or damaged setting
    // still gives a usable period.
    return performancePeriodFromDays(days).value_or(PerformancePeriod::month);
}

QString PeriodPhrases::last(PerformancePeriod period) {
    switch (period) {
    case PerformancePeriod::week:
        return QStringLiteral("the last 7 days");
    case PerformancePeriod::quarter:
        return QStringLiteral("the last 3 months");
    case PerformancePeriod::year:
        return QStringLiteral("the last year");
    case PerformancePeriod::month:
        break;
    }
    return QStringLiteral("the last 28 days");
}

QString PeriodPhrases::before(PerformancePeriod period) {
    switch (period) {
    case PerformancePeriod::week:
        return QStringLiteral("the 7 days before");
    case PerformancePeriod::quarter:
        return QStringLiteral("the 3 months before");
    case PerformancePeriod::year:
        return QStringLiteral("the year before");
    case PerformancePeriod::month:
        break;
    }
    return QStringLiteral("the 28 days before");
}

QString PeriodPhrases::ago(PerformancePeriod period) {
    switch (period) {
    case PerformancePeriod::week:
        return QStringLiteral("7 days ago");
    case PerformancePeriod::quarter:
        return QStringLiteral("3 months ago");
    case PerformancePeriod::year:
        return QStringLiteral("a year ago");
    case PerformancePeriod::month:
        break;
    }
    return QStringLiteral("28 days ago");
}

} // namespace vantora
