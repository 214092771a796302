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

// How long a run waits on an App Store service that answers nothing of what was sent to it
// before it takes the service as out of reach, as the other reads of the store do; a wait for a
// turn of the client's limiter is not counted.
inline constexpr double serviceWaitSeconds = 30;

// "Apps like it": searches the store for the seed's base prompts, keeps the first 12 apps
// found, reads autocomplete in two passes and mines the searches of the niche. Throws
// ExploreError, or CancelledError at a cancellation check. The client must outlive the task.
// A store that is out of reach, or silent for waitSeconds, ends the run as searchUnavailable.
QCoro::Task<ExploreResults> runNiche(ExploreSeed seed, QString storefront, AppStoreClient* client,
                                     ExploreProgressSink progress, CancellationToken token = {},
                                     double waitSeconds = serviceWaitSeconds);

// "Keywords it ranks for": looks the app up, lists up to 80 searches that could fit it and
// checks its position among the store's first 200 results for each, stopping after 3 failed
// checks in a row. Every answered check's top results go to onTop. Throws like runNiche.
// A store found out of reach, or silent for waitSeconds, stops the checking as 3 failures do.
QCoro::Task<ExploreResults> runRankedFor(QString appId, QString storefront,
                                         QMap<QString, QString> ownApps, QStringList followed,
                                         AppStoreClient* client, ExploreTopSink onTop,
                                         ExploreProgressSink progress,
                                         CancellationToken token = {},
                                         double waitSeconds = serviceWaitSeconds);

} // namespace Explore

} // namespace vantora
