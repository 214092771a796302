#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "reports/DailyMetric.h"
#include "reports/FinanceReport.h"
#include "reports/PerformancePeriod.h"
#include "reports/PerformanceReport.h"

namespace vantora {

// What the assistant's performance and revenue answers need of the App Store Connect session:
// its summed reports. The session provides it; until one is given, those tools are not offered.
class ReportsAccess {
public:
    virtual ~ReportsAccess() = default;

    // Whether App Store Connect credentials are stored.
    virtual bool isConnected() const = 0;
    // Reads the app's saved performance and finance file unless its figures are in memory.
    virtual void loadPerformanceFile(const QString& appId) = 0;
    // None when the app has no daily metrics.
    virtual std::optional<PerformanceReport> performanceReport(const QString& appId,
                                                               PerformancePeriod period) = 0;
    // None when the app has no finance data.
    virtual std::optional<FinanceReport> financeReport(const QString& appId,
                                                       PerformancePeriod period) = 0;
    // The app's daily metrics as loaded; none when it has none.
    virtual QList<DailyMetric> dailyMetrics(const QString& appId) const = 0;
};

} // namespace vantora
