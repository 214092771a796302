#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "plan/ListingChange.h"
#include "plan/SearchMove.h"
#include "reports/DailyMetric.h"
#include "reports/PeriodTotals.h"
#include "tracking/RankPoint.h"

namespace vantora {

// What a listing change did: App Store search traffic of one storefront over the 14 days before
// the change against 14 days starting three days after it, and how each followed search's
// coverage and rank moved.
struct ChangeImpact {
    ListingChange change;
    // Search traffic of the days before the change, ending the day before it.
    PeriodTotals before;
    // The days of the before window that have data; 0 when none.
    qint64 beforeDays = 0;
    // Search traffic of the after window so far.
    PeriodTotals after;
    // The days of the after window so far; 0 when it has not begun.
    qint64 afterDays = 0;
    // The followed searches, in `searchMoveOrder`.
    QList<SearchMove> searches;

    // Measures the change in the storefront from the daily metrics, the rank checks and the
    // followed search texts; rows of other storefronts and, for traffic, of other sources than
    // App Store search are ignored.
    static ChangeImpact measure(const ListingChange& change, const QString& storefront,
                                const QList<DailyMetric>& metrics,
                                const QList<RankPoint>& rankPoints, const QStringList& searches);

    // First and last day of the before window that has data, for display; a single day, the day
    // before the change, when none has.
    std::pair<QString, QString> beforeWindow() const;

    bool operator==(const ChangeImpact& other) const = default;
};

} // namespace vantora
