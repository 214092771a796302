#include "publish/PlanExporter.h"

#include "appstore/SearchTopStore.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"

namespace vantora::PlanExporter {

QCoro::Task<void> prepareLookups(QString appId, QString storefront, QStringList searchKeys,
                                 RankTracker& ranks, PopularityStore& popularity,
                                 SearchTopStore& tops) {
    ranks.load(appId);
    auto signalsLoad = popularity.loadCached(storefront, searchKeys);
    co_await std::move(signalsLoad);
    auto topsLoad = tops.restore(storefront, searchKeys);
    co_await std::move(topsLoad);
    auto ownLookup = tops.ensureLookup(appId, storefront);
    co_await std::move(ownLookup);
}

} // namespace vantora::PlanExporter
