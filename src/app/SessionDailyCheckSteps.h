#pragma once

#include <memory>

#include "app/DailyCheckSteps.h"

namespace vantora {

class ASCSession;
class AnalysisSession;
class TrackedApp;

// The daily checks' steps done by the program's sessions. Apps are looked up by id at each
// step, so an app deleted while a chain runs is skipped rather than touched.
class SessionDailyCheckSteps final : public DailyCheckSteps {
public:
    // Both sessions must outlive this object.
    SessionDailyCheckSteps(AnalysisSession& analysis, ASCSession& asc);

    QCoro::Task<void> syncTrackedApps() override;
    QCoro::Task<void> checkRanks(QString appId, QString storefront) override;
    QCoro::Task<void> updateRankings(QString appId, QString storefront) override;
    QCoro::Task<void> checkCompetitors(QString appId, QString storefront,
                                       std::shared_ptr<AnalysisRun> run) override;
    QCoro::Task<void> checkWatchedApps() override;

private:
    std::shared_ptr<TrackedApp> trackedApp(const QString& appId) const;

    AnalysisSession& m_analysis;
    ASCSession& m_asc;
};

} // namespace vantora
