/*
 * Loads what a plan export reads and then runs the export, as coroutines that can pause between
 * steps. While they wait, the app or the run may be deleted, so only plain values are carried
 * across a wait and the models are looked up by id again afterwards.
 */
#include "publish/PlanExporter.h"

#include "appstore/SearchTopStore.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContext.h"
#include "publish/StoreScores.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"

namespace vantora::PlanExporter {

QCoro::Task<void> prepareLookups(QString appId, QString storefront, QStringList searchKeys,
                                 RankTracker& ranks, PopularityStore& popularity,
                                 SearchTopStore& tops) {
    // The steps run one after another, with the one that may use the network last, so the stored
    // data is already in memory by then.
    ranks.load(appId);
    auto signalsLoad = popularity.loadCached(storefront, searchKeys);
    co_await std::move(signalsLoad);
    auto topsLoad = tops.restore(storefront, searchKeys);
    co_await std::move(topsLoad);
    auto ownLookup = tops.ensureLookup(appId, storefront);
    co_await std::move(ownLookup);
}

namespace {

QString goneText() {
    return QStringLiteral("The app or its analysis was deleted while the plan was prepared.");
}

} // namespace

QCoro::Task<std::optional<QString>> exportWhenLoaded(ModelContext& context, PersistentIdentifier appId,
                                   PersistentIdentifier runId, const UserDefaults& defaults,
                                   QString path,
                                   std::function<QCoro::Task<void>()> awaitScoreLookups,
                                   RankTracker& ranks, PopularityStore& popularity,
                                   SearchTopStore& tops) {
    // Calling an empty std::function would throw, so a caller with nothing to wait for may pass
    // one.
    if (awaitScoreLookups) {
        auto waiting = awaitScoreLookups();
        co_await std::move(waiting);
    }
    QString storeId;
    QString storefront;
    QStringList keys;
    {
        // The block ends the use of both models before the next wait; the three values copied out
        // are enough for loading.
        const auto app = context.model<TrackedApp>(appId);
        const auto run = context.model<AnalysisRun>(runId);
        if (!app || !run) {
            co_return goneText();
        }
        storeId = app->appId();
        storefront = run->storefront();
        keys = searchKeys(*run);
    }
    auto loading = prepareLookups(storeId, storefront, keys, ranks, popularity, tops);
    co_await std::move(loading);

    // The earlier check proves nothing after the wait, so both are fetched and tested again.
    const auto app = context.model<TrackedApp>(appId);
    const auto run = context.model<AnalysisRun>(runId);
    if (!app || !run) {
        co_return goneText();
    }
    // There is no wait from the fetch to the finished write, and the temporary StoreScores lives
    // until exportToFile returns.
    co_return exportToFile(*app, *run, StoreScores(ranks, popularity, tops), defaults, path);
}

} // namespace vantora::PlanExporter
