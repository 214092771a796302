#include "ui/competitors/CompetitorWatching.h"

#include <QPointer>

#include <qcorotask.h>

#include "analysis/AnalysisSession.h"
#include "tracking/WatchStore.h"

namespace vantora {

namespace {

QCoro::Task<void> competitorWatchingAdd(QPointer<AnalysisSession> session, CompetitorWatching app) {
    if (!session) {
        co_return;
    }
    try {
        auto adding = session->watch().add(app.appId, app.storefront, app.name, app.seller,
                                           app.artwork, app.storeURL, app.ownAppId);
        co_await std::move(adding);
    } catch (...) {
        // The watch list shows what it holds; a failed add leaves the Watch control as it was.
    }
}

} // namespace

void CompetitorWatching::start(AnalysisSession& session) const {
    competitorWatchingAdd(&session, *this);
}

} // namespace vantora
