/*
 * Builds the plan and keyword screens of a run, and the page shown for an app that has no plan
 * yet. Most are handed the context, run and app and need no wiring. The page without a plan is the
 * exception: it gets its inputs from outside, so they are worked out here from the app, the
 * account and the analysis, and pushed again whenever one of those reports a change.
 */
#include "ui/shell/ScreenFactory.h"

#include <algorithm>

#include <QDialog>

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "model/AnalysisRun.h"
#include "model/AppSettings.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "ui/keywords/JudgeSearchesSheet.h"
#include "ui/keywords/KeywordDetailPane.h"
#include "ui/keywords/RunView.h"
#include "ui/plan/AnalysisProgressView.h"
#include "ui/plan/NoPlanView.h"
#include "ui/plan/PlanView.h"
#include "ui/shell/FactoryParts.h"

// The Plan and keyword screens of a run.

namespace vantora {

namespace {

NoPlanView::Inputs screenFactoryNoPlanInputs(AppServices& services, const TrackedApp& app) {
    NoPlanView::Inputs inputs;
    const QString current = app.storefront().toLower();
    // Collects each storefront with a run once, in lower case, leaving out the present one. With
    // the app on "US" and runs for "us", "fr", "DE" and "de", the list is "fr", "de" and, after
    // sorting, "de", "fr". Without runs it stays empty.
    for (const auto& run : app.runs()) {
        const QString code = run->storefront().toLower();
        if (code != current && !inputs.otherStorefronts.contains(code)) {
            inputs.otherStorefronts.append(code);
        }
    }
    std::sort(inputs.otherStorefronts.begin(), inputs.otherStorefronts.end());
    inputs.canFindKeywords = services.account().isSignedIn();
    inputs.isBusy = services.analysis().isRunning();
    return inputs;
}

} // namespace

QWidget* FactoryParts::runSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                   std::shared_ptr<TrackedApp> app, QWidget* parent) const {
    return new RunView(context, std::move(run), std::move(app), parent);
}

QWidget* FactoryParts::noPlanSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                      QWidget* parent) const {
    AppServices& services = context.services;
    auto* view = new NoPlanView(app, parent);
    QObject::connect(view, &NoPlanView::findKeywordsRequested, view, [&services, app] {
        // The settings are loaded at the click, so a change made while the page is open counts for
        // the search.
        services.analysis().findKeywords(app, AppSettings::load(services.defaults()));
    });
    QObject::connect(view, &NoPlanView::signInRequested, view,
                     [&services] { services.account().beginSignIn(SignInFlow::Step::Welcome); });
    // The closure below is stored in a connection of the app itself. A strong pointer in it would
    // let the app's own connection keep the app alive, so it locks a weak one for each update and
    // skips the update when the app is gone.
    const std::weak_ptr<TrackedApp> weakApp = app;
    const auto follow = [view, &services, weakApp] {
        if (const auto shown = weakApp.lock()) {
            view->setInputs(screenFactoryNoPlanInputs(services, *shown));
        }
    };
    // Each source feeds its own part of the inputs: the analysis says whether it is busy, the
    // account whether keywords can be searched for, and the app gives the storefronts. With the
    // view as receiver, the connections end when it is destroyed.
    QObject::connect(&services.analysis(), &Observable::changed, view, follow);
    QObject::connect(&services.account(), &Observable::changed, view, follow);
    QObject::connect(app.get(), &Observable::changed, view, follow);
    // The signals report only later changes, so the first inputs are set by hand.
    follow();
    return view;
}

QWidget* FactoryParts::analysisProgress(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                         QWidget* parent) const {
    return new AnalysisProgressView(app->storefront(), context.services.analysis(), parent);
}

QWidget* FactoryParts::planPage(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                std::shared_ptr<TrackedApp> app, QWidget* parent) const {
    return new PlanView(context, std::move(run), std::move(app), parent);
}

QWidget* FactoryParts::keywordInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                         std::shared_ptr<TrackedApp> app, QWidget* parent) const {
    return new KeywordDetailPane(context, std::move(run), std::move(app), parent);
}

QDialog* FactoryParts::addSearchesSheet(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                         std::shared_ptr<TrackedApp> app, QWidget* parent) const {
    return new JudgeSearchesSheet(context, std::move(run), std::move(app), parent);
}

} // namespace vantora
