/*
 * Looks up a tracked app by its id and brings it to the front in two independent steps: first the
 * app's state in the window model, then the native window.
 */
#include "ui/publish/SheetPresenting.h"

#include <QWidget>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"

namespace vantora::SheetPresenting {

std::shared_ptr<TrackedApp> findApp(const ScreenContext& context, const QString& appId) {
    for (const std::shared_ptr<TrackedApp>& app : context.services.trackedApps()) {
        if (app->appId() == appId) {
            return app;
        }
    }
    return nullptr;
}

void bringForward(const ScreenContext& context, QWidget* window, const QString& appId,
                  const std::optional<QString>& storefront) {
    if (const std::shared_ptr<TrackedApp> app = findApp(context, appId)) {
        // Without a storefront, or with one that has no run, the app keeps its current storefront.
        if (storefront) {
            for (const std::shared_ptr<AnalysisRun>& run : app->runs()) {
                if (run->storefront() == *storefront) {
                    app->setStorefront(*storefront);
                    break;
                }
            }
        }
        // The storefront is already switched by now, so the app opens with it set.
        context.window.open(app);
        context.window.show(RunTab::Plan);
    }
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace vantora::SheetPresenting
