#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "reports/DailyMetric.h"

namespace vantora::test {

// Daily search and browse rows of `days` days ending 2025-03-31 in each storefront, with
// figures that vary by day and storefront so every chart and table has something to show.
QList<DailyMetric> performanceMetrics(const QStringList& storefronts, int days);

} // namespace vantora::test
