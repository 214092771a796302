#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "app/AppServices.h"
#include "app/RunTab.h"
#include "app/WindowModel.h"
#include "model/TrackedApp.h"
#include "ui/performance/PerformanceView.h"
#include "ui/performance/RevenueView.h"
#include "ui/rankings/RankingsView.h"
#include "ui/shell/PlaceholderPage.h"

// Performance, revenue and rank tracking.

namespace vantora {

namespace {

// Makes the code the app's storefront and shows its plan.
std::function<void(const QString&)> factoryPlanOpener(ScreenContext context,
                                                      std::shared_ptr<TrackedApp> app) {
    WindowModel* window = &context.window;
    return [window, app](const QString& code) {
        app->setStorefront(code);
        if (window->section() != RunTab::Plan) {
            window->setSection(RunTab::Plan);
        }
    };
}

std::function<void()> factorySettingsOpener(ScreenContext context, QWidget* parent) {
    AppServices* services = &context.services;
    return [services, parent] {
        QWidget* settings = ScreenFactory::settingsWindow(*services, parent ? parent->window() : nullptr);
        settings->setWindowFlag(Qt::Window);
        settings->setAttribute(Qt::WA_DeleteOnClose);
        settings->show();
    };
}

} // namespace

QWidget* ScreenFactory::rankingsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                        QWidget* parent) {
    return new RankingsView(context.services.analysis(), context.window, app,
                            &context.services.artwork(), &context.services.motion(), parent);
}

QWidget* ScreenFactory::performanceSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                           QWidget* parent) {
    return new PerformanceView(context.services.asc(), context.services.defaults(), app,
                               {factoryPlanOpener(context, app), factorySettingsOpener(context, parent)},
                               &context.services.motion(), parent);
}

QWidget* ScreenFactory::revenueSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                       QWidget* parent) {
    return new RevenueView(context.services.asc(), context.services.defaults(), app,
                           factorySettingsOpener(context, parent), &context.services.motion(), parent);
}

QWidget* ScreenFactory::trackingSection(ScreenContext, std::shared_ptr<AnalysisRun>, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Tracking"), parent);
}

QDialog* ScreenFactory::followSearchesSheet(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return placeholderSheet(QStringLiteral("Add Searches"), parent);
}

} // namespace vantora
