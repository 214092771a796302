/*
 * Passes the assistant's report questions straight to the App Store Connect session. It keeps no
 * copies, so each answer reflects what the session holds at the moment of the call.
 */
#include "app/SessionReportsAccess.h"

#include "reports/ASCSession.h"

namespace vantora {

SessionReportsAccess::SessionReportsAccess(ASCSession& session) : m_session(session) {}

bool SessionReportsAccess::isConnected() const {
    return m_session.isConnected();
}

void SessionReportsAccess::loadPerformanceFile(const QString& appId) {
    m_session.loadPerformanceFile(appId);
}

std::optional<PerformanceReport> SessionReportsAccess::performanceReport(const QString& appId,
                                                                         PerformancePeriod period) {
    return m_session.performanceReport(appId, period);
}

std::optional<FinanceReport> SessionReportsAccess::financeReport(const QString& appId,
                                                                 PerformancePeriod period) {
    return m_session.financeReport(appId, period);
}

QList<DailyMetric> SessionReportsAccess::dailyMetrics(const QString& appId) const {
    // Looks the app up in the session's metrics by id; an app with no entry there gives an empty
    // list, the same as one whose list is empty.
    return m_session.performance().value(appId);
}

} // namespace vantora
