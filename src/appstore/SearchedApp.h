#pragma once

#include "appstore/AppStoreRecords.h"

namespace vantora {

// One app found by several store searches: its first-seen record, how many result lists held
// it and its best (smallest) 1-based position among them.
struct SearchedApp {
    ITunesApp app;
    int hits = 0;
    int bestRank = 0;
};

} // namespace vantora
