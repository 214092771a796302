#include "app/SessionDailyCheckSteps.h"

#include "analysis/AnalysisSession.h"
#include "app/TrackedAppLookup.h"
#include "model/TrackedApp.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"
#include "tracking/WatchStore.h"

namespace vantora {

SessionDailyCheckSteps::SessionDailyCheckSteps(AnalysisSession& analysis, ASCSession& asc)
    : m_analysis(analysis)
    , m_asc(asc) {}

std::shared_ptr<TrackedApp> SessionDailyCheckSteps::trackedApp(const QString& appId) const {
    return findTrackedApp(m_analysis.container().mainContext(), appId);
}

QCoro::Task<void> SessionDailyCheckSteps::syncTrackedApps() {
    try {
        auto refresh = m_asc.refresh();
        co_await std::move(refresh);
    } catch (const std::exception&) {
        // The session keeps its own failure per app for the sidebar; the chain goes on.
    }
}

QCoro::Task<void> SessionDailyCheckSteps::checkRanks(QString appId, QString storefront) {
    const std::shared_ptr<TrackedApp> app = trackedApp(appId);
    if (!app) {
        co_return;
    }
    // The steps go with their window, the tracker only with the program: after the wait only
    // the tracker is touched.
    RankTracker& ranks = m_analysis.ranks();
    const QStringList searches = co_await AnalysisSession::followedSearchesAside(app, storefront);
    try {
        auto check = ranks.check(appId, storefront, searches);
        co_await std::move(check);
    } catch (const std::exception&) {
        // The tracker keeps the failure by check key and shows it with the rankings.
    }
}

QCoro::Task<void> SessionDailyCheckSteps::updateRankings(QString appId, QString storefront) {
    const std::shared_ptr<TrackedApp> app = trackedApp(appId);
    if (!app) {
        co_return;
    }
    // The session outlives the steps and guards its own task: nothing here is touched after it.
    auto update = m_analysis.updateRankings(app, storefront);
    co_await std::move(update);
}

QCoro::Task<void> SessionDailyCheckSteps::checkCompetitors(QString appId, QString storefront,
                                                           std::shared_ptr<AnalysisRun> run) {
    const std::shared_ptr<TrackedApp> app = trackedApp(appId);
    if (!app || !run) {
        co_return;
    }
    const QStringList ids = AnalysisSession::competitorIds(*app, *run);
    try {
        auto check = m_analysis.market().checkDaily(appId, storefront, ids, false);
        co_await std::move(check);
    } catch (const std::exception&) {
        // Snapshots that failed stay due and are taken on the next chain.
    }
}

QCoro::Task<void> SessionDailyCheckSteps::checkWatchedApps() {
    try {
        auto check = m_analysis.watch().check(std::nullopt, false);
        co_await std::move(check);
    } catch (const std::exception&) {
        // The watch store keeps each app's failure beside it for the watch page.
    }
}

} // namespace vantora
