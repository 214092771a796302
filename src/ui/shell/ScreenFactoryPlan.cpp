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

// The Plan and keyword screens of a run.

namespace vantora {

namespace {

NoPlanView::Inputs screenFactoryNoPlanInputs(AppServices& services, const TrackedApp& app) {
    NoPlanView::Inputs inputs;
    const QString current = app.storefront().toLower();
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

QWidget* ScreenFactory::runSection(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                   std::shared_ptr<TrackedApp> app, QWidget* parent) {
    return new RunView(context, std::move(run), std::move(app), parent);
}

QWidget* ScreenFactory::noPlanSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                      QWidget* parent) {
    AppServices& services = context.services;
    auto* view = new NoPlanView(
        app,
        [&services, app] {
            services.analysis().findKeywords(app, AppSettings::load(services.defaults()));
        },
        [&services] { services.account().beginSignIn(SignInFlow::Step::Welcome); }, parent);
    const std::weak_ptr<TrackedApp> weakApp = app;
    const auto follow = [view, &services, weakApp] {
        if (const auto shown = weakApp.lock()) {
            view->setInputs(screenFactoryNoPlanInputs(services, *shown));
        }
    };
    QObject::connect(&services.analysis(), &Observable::changed, view, follow);
    QObject::connect(&services.account(), &Observable::changed, view, follow);
    QObject::connect(app.get(), &Observable::changed, view, follow);
    follow();
    return view;
}

QWidget* ScreenFactory::analysisProgress(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                         QWidget* parent) {
    return new AnalysisProgressView(app->storefront(), context.services.analysis(), parent);
}

QWidget* ScreenFactory::keywordInspector(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                         std::shared_ptr<TrackedApp> app, QWidget* parent) {
    return new KeywordDetailPane(context, std::move(run), std::move(app), parent);
}

QDialog* ScreenFactory::addSearchesSheet(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                         std::shared_ptr<TrackedApp> app, QWidget* parent) {
    return new JudgeSearchesSheet(context, std::move(run), std::move(app), parent);
}

} // namespace vantora
