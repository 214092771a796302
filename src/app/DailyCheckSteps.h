#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include <qcorotask.h>

namespace vantora {

class AnalysisRun;
class TrackedApp;

// The work the daily checks ask of the sessions, one step each. Each step decides itself
// whether anything is due today and reports its own failures; none throws.
class DailyCheckSteps {
public:
    virtual ~DailyCheckSteps() = default;

    // Refreshes the tracked apps from App Store Connect.
    virtual QCoro::Task<void> syncTrackedApps() = 0;
    // Checks the ranks of the app's followed searches in the storefront.
    virtual QCoro::Task<void> checkRanks(QString appId, QString storefront) = 0;
    // Brings the app's rankings list in the storefront up to date.
    virtual QCoro::Task<void> updateRankings(QString appId, QString storefront) = 0;
    // Snapshots the competitors of the run in that storefront.
    virtual QCoro::Task<void> checkCompetitors(QString appId, QString storefront,
                                               std::shared_ptr<AnalysisRun> run) = 0;
    // Checks every watched app.
    virtual QCoro::Task<void> checkWatchedApps() = 0;
};

} // namespace vantora
