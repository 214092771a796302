#pragma once

#include <memory>

namespace vantora {

class Exploration;
class ModelContext;
class WatchStore;
class WindowModel;
struct WatchedApp;

// The confirmed deletions of an exploration and of a watched app. The window lets go of the
// item first, then it is deleted; a failed save stays with the store, which tells the user.
void deleteExploration(WindowModel& window, const std::shared_ptr<Exploration>& exploration,
                       ModelContext& context);
void stopWatching(WindowModel& window, const WatchedApp& app, WatchStore& watch);

} // namespace vantora
