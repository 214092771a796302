#pragma once

namespace vantora {
class WatchStore;
}

namespace vantora::test {

// Gives the watch list a busy user's watched apps: 120 of them, a third in the British
// storefront, each with 40 days of history that ends yesterday, so the day's check is due. The
// walk's fixture writes them to disk and the real-window benchmark watches them check.
void fillBusyWatchList(WatchStore& watch);

} // namespace vantora::test
