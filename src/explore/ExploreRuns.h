#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "explore/ExploreProgress.h"
#include "explore/ExploreSeed.h"
#include "model/ExploreResults.h"
#include "platform/CancellationToken.h"

namespace vantora {

class AppStoreClient;

namespace Explore {

// "Apps like it": searches the store for the seed's base prompts, keeps the first 12 apps
// found, reads autocomplete in two passes and mines the searches of the niche. Throws
// ExploreError, or CancelledError at a cancellation check. The client must outlive the task.
QCoro::Task<ExploreResults> runNiche(ExploreSeed seed, QString storefront, AppStoreClient* client,
                                     ExploreProgressSink progress, CancellationToken token = {});

// "Keywords it ranks for": looks the app up, lists up to 80 searches that could fit it and
// checks its position among the store's first 200 results for each, stopping after 3 failed
// checks in a row. Every answered check's top results go to onTop. Throws like runNiche.
QCoro::Task<ExploreResults> runRankedFor(QString appId, QString storefront,
                                         QMap<QString, QString> ownApps, QStringList followed,
                                         AppStoreClient* client, ExploreTopSink onTop,
                                         ExploreProgressSink progress,
                                         CancellationToken token = {});

} // namespace Explore

} // namespace vantora
