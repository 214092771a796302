#include "app/RankCheckNow.h"


#include "app/DailyCheckSteps.h"
#include "model/TrackedApp.h"
#include "platform/ScopeExit.h"
#include "platform/Async.h"

namespace vantora {

RankCheckNow::RankCheckNow(DailyCheckSteps& steps, QObject* parent)
    : Observable(parent)
    , m_steps(steps) {}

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
        auto check = self->m_steps.checkRanks(appId, storefront);
        co_await std::move(check);
    }
}

} // namespace vantora
