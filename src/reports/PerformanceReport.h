#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QString>

#include "reports/DailyMetric.h"
#include "reports/PerformancePeriod.h"
#include "reports/PerformanceWindow.h"
#include "reports/SearchDay.h"
#include "reports/StorefrontPerformance.h"

namespace vantora {

// An app's App Store figures for one period ending on the last day with impressions: each
// storefront's search and all-source totals, the search totals of the period before, one total
// row over every storefront, and a daily search series per storefront.
struct PerformanceReport {
    PerformancePeriod period = PerformancePeriod::week;
    PerformanceWindow window;
    // The earliest date among all rows.
    QString firstDate;
    // The window's end.
    QString lastDate;
    // The storefronts with any impressions, downloads or proceeds in the window, those earning
    // most from search first.
    QList<StorefrontPerformance> storefronts;
    // Territory "all".
    StorefrontPerformance total;
    // Storefront code (and "all") to one search day per calendar day of the window that the
    // data covers; only keys with search rows in the window.
    QMap<QString, QList<SearchDay>> dailySearch;

    // None for no rows. Dates are compared as text, so malformed ones take part as they stand.
    static std::optional<PerformanceReport> build(const QList<DailyMetric>& rows,
                                                  PerformancePeriod period);

    // The storefront of that code, compared in lower case; the total row is not searched.
    std::optional<StorefrontPerformance> storefront(const QString& code) const;

    bool operator==(const PerformanceReport& other) const = default;
};

} // namespace vantora
