/*
 * Builds the screens that show figures over time: rankings, performance, revenue, tracking and the
 * sheet for following searches. Performance and revenue ask for the plan or the settings through
 * signals, which two small closure makers at the top answer. The tracking section is returned
 * together with a function that feeds it new listings, so the page around it can update it without
 * knowing its type.
 */
#include "ui/shell/ScreenFactory.h"

#include <QDialog>
#include <QPointer>

#include "app/AppServices.h"
#include "app/RunTab.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "plan/ListingState.h"
#include "ui/performance/PerformanceView.h"
#include "ui/performance/RevenueView.h"
#include "ui/performance/TrackingSection.h"
#include "ui/rankings/AddSearchesSheet.h"
#include "ui/rankings/RankingsView.h"
#include "ui/shell/FactoryParts.h"
#include "ui/shell/ScreenFactory.h"
#include "app/SettingsRouter.h"

// Performance, revenue and rank tracking.

namespace vantora {

namespace {

// Makes the code the app's storefront and shows its plan.
std::function<void(const QString&)> factoryPlanOpener(ScreenContext context,
                                                      std::shared_ptr<TrackedApp> app) {
    // The context is a parameter and gone by the time the closure runs, so the closure keeps the
    // model's address. The app is held by shared pointer and stays alive as long as the connection
    // does.
    WindowModel* window = &context.window;
    return [window, app](const QString& code) {
        app->setStorefront(code);
        // The storefront is set before the section changes, so a Plan page brought up by the
        // switch already reads the new code. If the plan is showing, only the storefront changes.
        if (window->section() != RunTab::Plan) {
            window->setSection(RunTab::Plan);
        }
    };
}

std::function<void()> factorySettingsOpener(ScreenContext context, QWidget* parent) {
    AppServices* services = &context.services;
    return [services, parent] {
        // The top-level window is looked up when the signal fires, because the parent may be
        // placed in a window only after the screen is built. Without a parent, settings open with
        // no owner.
        ScreenFactory::openSettings(*services, parent ? parent->window() : nullptr,
                                    SettingsTab::appStoreConnect);
    };
}

} // namespace

QWidget* FactoryParts::rankingsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                        QWidget* parent) const {
    return new RankingsView(context.services.analysis(), context.window, app,
                            &context.services.artwork(), &context.services.motion(), parent);
}

QWidget* FactoryParts::performanceSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                           QWidget* parent) const {
    auto* view = new PerformanceView(context.services.asc(), context.services.defaults(), app,
                                     &context.services.motion(), parent);
    QObject::connect(view, &PerformanceView::planRequested, view, factoryPlanOpener(context, app));
    QObject::connect(view, &PerformanceView::settingsRequested, view, factorySettingsOpener(context, parent));
    return view;
}

QWidget* FactoryParts::revenueSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                       QWidget* parent) const {
    auto* view = new RevenueView(context.services.asc(), context.services.defaults(), app,
                                 &context.services.motion(), parent);
    QObject::connect(view, &RevenueView::settingsRequested, view, factorySettingsOpener(context, parent));
    return view;
}

ScreenParts::TrackingPart FactoryParts::trackingSection(ScreenContext context,
                                                       std::shared_ptr<AnalysisRun> run,
                                                       std::shared_ptr<TrackedApp> app,
                                                       TrackingForm form, QWidget* parent) const {
    // The live listing of the run's storefront; without one, the app's name and subtitle with
    // an empty keyword field. The Plan page hands over its planned listing through
    // its part's setListings; until then the plan reads as the live listing.
    ListingState live;
    // The run's storefront counts here, not the one the app is set to: a run for "de" is compared
    // with the "de" listing even while the app stands on "us".
    if (const auto snapshot = app->liveSnapshot(run->storefront())) {
        live = {snapshot->name(), snapshot->subtitle(), snapshot->keywords(), snapshot->versionString()};
    } else {
        live.title = app->name();
        live.subtitle = app->subtitle();
    }
    auto* section = new TrackingSection(
        context.services.analysis(), context.services.asc(), context.services.publishCenter(), app,
        run, live, live,
        form == TrackingForm::update ? TrackingSection::Part::update
                                     : TrackingSection::Part::headline,
        &context.services.motion(), parent);
    // The returned function may be kept longer than the section lives. The QPointer makes a late
    // call do nothing instead of reaching a destroyed widget.
    const QPointer<TrackingSection> shown(section);
    return {section, [shown](const ListingState& live, const ListingState& planned) {
                if (shown) {
                    shown->setListings(live, planned);
                }
            }};
}

QDialog* FactoryParts::followSearchesSheet(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                           QWidget* parent) const {
    // The storefront is taken once, when the sheet is made; switching the app's storefront later
    // does not change what was passed.
    auto* sheet = new AddSearchesSheet(context.services.analysis(), app, app->storefront(), parent);
    WindowModel* window = &context.window;
    // QDialog emits finished for accepting and for cancelling alike, so the flag is cleared either
    // way. Were it left set, the model would still say that the sheet is wanted.
    QObject::connect(sheet, &QDialog::finished, sheet, [window] { window->setShowAddSearches(false); });
    return sheet;
}

} // namespace vantora
