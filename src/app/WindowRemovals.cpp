/*
 * Both deletions work in the same order: the given window drops its choice if that is the item
 * going away, then the item is removed by its store. Only the window passed in is changed here; a
 * choice held by another window stays as it is.
 */
#include "app/WindowRemovals.h"

#include "app/WindowModel.h"
#include "model/Exploration.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContext.h"
#include "tracking/WatchStore.h"
#include "tracking/WatchedApp.h"

namespace vantora {

void deleteExploration(WindowModel& window, const std::shared_ptr<Exploration>& exploration,
                       ModelContext& context) {
    // A null exploration ends the call before its id is read.
    if (!exploration) {
        return;
    }
    if (window.explorationID() == exploration->id()) {
        window.setExplorationID(std::nullopt);
    }
    context.remove(exploration);
    try {
        context.save();
    } catch (const Error&) {
        // The store keeps the change, retries and shows its save failure in every window.
    }
}

void stopWatching(WindowModel& window, const WatchedApp& app, WatchStore& watch) {
    const QString key = app.id();
    if (window.watchID() == key) {
        window.setWatchID(std::nullopt);
    }
    watch.remove(key);
}

} // namespace vantora
