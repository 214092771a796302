#include "app/RankCheckNow.h"

#include <exception>

#include "analysis/AnalysisSession.h"
#include "app/TrackedAppLookup.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/ScopeExit.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

namespace {

QCoro::Task<void> rankCheckNowBySession(AnalysisSession* analysis, QString appId,
                                        QString storefront) {
    // Looked up again for each storefront: an app deleted meanwhile is skipped.
    const std::shared_ptr<TrackedApp> app =
        findTrackedApp(analysis->container().mainContext(), appId);
    if (!app) {
        co_return;
    }
    try {
        auto check = analysis->checkRanksNow(app, storefront);
        co_await std::move(check);
    } catch (const std::exception&) {
        // The trackers keep their failures by check key and show them with the rankings.
    }
}

} // namespace

RankCheckNow::RankCheckNow(Check check, QObject* parent)
    : Observable(parent)
    , m_check(std::move(check)) {}

RankCheckNow::Check RankCheckNow::ofSession(AnalysisSession& analysis) {
    AnalysisSession* session = &analysis;
    return [session](QString appId, QString storefront) {
        return rankCheckNowBySession(session, std::move(appId), std::move(storefront));
    };
}

bool RankCheckNow::start(const std::shared_ptr<TrackedApp>& app) {
    if (!app || m_running.contains(app->appId())) {
        return false;
    }
    // Marked before the task starts, so a second press in the same turn already sees it.
    m_running.insert(app->appId());
    notifyChanged();
    fireAndForget(run(this, app->appId(), app->analyzedStorefronts()));
    return true;
}

QCoro::Task<void> RankCheckNow::run(RankCheckNow* self, QString appId, QStringList storefronts) {
    // The command lives as long as the program; the guard clears the mark however the check ends.
    const ScopeExit done([self, appId] {
        self->m_running.remove(appId);
        self->notifyChanged();
        emit self->finished(appId);
    });
    for (const QString& storefront : storefronts) {
        auto check = self->m_check(appId, storefront);
        co_await std::move(check);
    }
}

} // namespace vantora
