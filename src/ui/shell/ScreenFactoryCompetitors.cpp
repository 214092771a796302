/*
 * Builds the competitor screens inside a run and opens the screenshots window. The tab, the
 * inspector and the review browser are new widgets for the caller to place. Screenshots work
 * differently: there is one viewer model per set of services, which is filled from the request
 * before its window is opened.
 */
#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/competitors/CompetitorInspector.h"
#include "ui/competitors/CompetitorsView.h"
#include "ui/competitors/ReviewBrowser.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/shell/FactoryParts.h"
#include "app/WindowModel.h"

// Competitors and their reviews.

namespace vantora {

QWidget* FactoryParts::competitorsTab(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                      std::shared_ptr<TrackedApp> app, QWidget* parent) const {
    return new CompetitorsView(context, std::move(run), std::move(app), parent);
}

QWidget* FactoryParts::competitorInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                           std::shared_ptr<TrackedApp> app, QWidget* parent) const {
    return new CompetitorInspector(context, std::move(run), std::move(app), parent);
}

QWidget* FactoryParts::reviewBrowser(CompetitorStore& store, const QString& appId,
                                     const QString& storefront, std::optional<double> rating,
                                     int pageSize, QWidget* parent) const {
    return new ReviewBrowser(store, appId, storefront, rating, pageSize, parent);
}

// Replaces what the shared viewer shows instead of opening a viewer per request. A request with
// showIPad set and position 2 starts on the iPad shots at position 2; without the flag the same
// position counts among the iPhone shots.
void FactoryParts::openScreenshots(ScreenContext context, const ScreenshotRequest& request) const {
    ScreenshotViewerModel::Gallery gallery;
    gallery.appName = request.appName;
    gallery.storeURL = request.storeURL;
    gallery.iPhone = request.iPhone;
    gallery.iPad = request.iPad;
    ScreenshotsWindow::sharedModel(context.services)
        .show(gallery, request.showIPad ? ScreenshotDevice::iPad : ScreenshotDevice::iPhone,
              request.position);
    // Opened last, so that the window comes up with the new gallery already in its model.
    ScreenshotsWindow::open(context.services);
}

} // namespace vantora
