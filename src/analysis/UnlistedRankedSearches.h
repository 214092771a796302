#pragma once

#include <QStringList>

#include "tracking/RankPointIndex.h"

namespace vantora {

struct RankingList;

// The followed searches whose last check found the app ranked and that its rankings list neither
// holds nor had removed, in the order followed: what a finished check adds to the list. Reads
// only the copies it is given, so it runs on any thread.
QStringList unlistedRankedSearches(const QStringList& followed, const RankingList& list,
                                   const RankPointIndex::BySearch& histories);

} // namespace vantora
