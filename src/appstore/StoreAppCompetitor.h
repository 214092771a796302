#pragma once

#include "model/CompetitorApp.h"

namespace vantora {

struct ITunesApp;

// The competitor record of an app a store search found, not yet counted or ranked: hits 0,
// best rank 999, kind not judged; missing store fields become empty texts, lists and 0.
CompetitorApp competitorFromStoreApp(const ITunesApp& app);

} // namespace vantora
