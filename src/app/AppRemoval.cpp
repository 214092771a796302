/*
 * Takes a tracked app out of the windows, the analysis and the store, in that order, so that
 * windows and canceller still get a live app.
 */
#include "app/AppRemoval.h"

#include "app/WindowModel.h"
#include "app/WindowModels.h"
#include "model/TrackedApp.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

QString removeTrackedApp(const std::shared_ptr<TrackedApp>& app,
                         const QList<std::shared_ptr<TrackedApp>>& apps, WindowModels& windows,
                         ModelContext& context, AnalysisCanceller* canceller) {
    if (!app) {
        return {};
    }
    std::shared_ptr<TrackedApp> fallback;
    // Stays null when the app is the only one listed, and the windows are then given no fallback.
    for (const auto& other : apps) {
        if (other != app) {
            fallback = other;
            break;
        }
    }
    for (WindowModel* window : windows.all()) {
        window->forgetApp(*app, fallback);
    }
    if (canceller) {
        canceller->cancelAnalysisOf(app->appId());
    }
    context.remove(app);
    try {
        context.save();
    } catch (const Error& error) {
        // The removal from the context is not undone here when the save fails.
        return error.message();
    }
    return {};
}

} // namespace vantora
