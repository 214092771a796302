#pragma once

#include "assistant/ReportsAccess.h"

namespace vantora {

class ASCSession;

// Lets the assistant's performance and revenue answers read the App Store Connect session's
// summed reports.
class SessionReportsAccess final : public ReportsAccess {
public:
    // The session must outlive this object.
    explicit SessionReportsAccess(ASCSession& session);

    bool isConnected() const override;
    void loadPerformanceFile(const QString& appId) override;
    std::optional<PerformanceReport> performanceReport(const QString& appId,
                                                       PerformancePeriod period) override;
    QList<DailyMetric> dailyMetrics(const QString& appId) const override;
    std::optional<FinanceReport> financeReport(const QString& appId,
                                               PerformancePeriod period) override;

private:
    ASCSession& m_session;
};

} // namespace vantora
