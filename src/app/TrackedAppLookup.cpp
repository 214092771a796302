/*
 * Finds one stored app by its id with a fetch that stops at the first match.
 */
#include "app/TrackedAppLookup.h"

#include "model/TrackedApp.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

std::shared_ptr<TrackedApp> findTrackedApp(ModelContext& context, const QString& appId) {
    // An empty id would otherwise match a stored app that has no id itself.
    if (appId.isEmpty()) {
        return nullptr;
    }
    FetchDescriptor<TrackedApp> descriptor;
    descriptor.filter = [appId](const TrackedApp& app) { return app.appId() == appId; };
    descriptor.limit = 1;
    const auto apps = context.fetch(descriptor);
    return apps.isEmpty() ? nullptr : apps.first();
}

} // namespace vantora
