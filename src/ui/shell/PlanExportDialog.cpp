/*
 * Saves a plan in two stages. The dialog is shown without blocking, and choosing a file starts a
 * coroutine that hands the exporter the path, the score sources and a wait to run for pending
 * lookups. Between the stages only identifiers, the services and a guarded window pointer are
 * carried.
 */
#include "ui/shell/PlanExportDialog.h"

#include <functional>

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/PlanExporter.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/HomeFileDialog.h"

namespace vantora::PlanExportDialog {

namespace {

// The longest the export waits for the run's score lookups before writing what is known.
constexpr double lookupWaitSeconds = 30;

// The shared pointers are taken by value, so the coroutine keeps both models alive while it is
// suspended. With either one missing there is nothing to wait for and it finishes at once.
QCoro::Task<void> waitForLookups(AnalysisSession* analysis, std::shared_ptr<TrackedApp> app,
                                 std::shared_ptr<AnalysisRun> run) {
    if (!app || !run) {
        co_return;
    }
    auto waiting = analysis->awaitScoreLookups(app, run, lookupWaitSeconds);
    co_await std::move(waiting);
}

QCoro::Task<void> exportPlan(AppServices* services, PersistentIdentifier appId,
                             PersistentIdentifier runId, QString path, QPointer<QWidget> window) {
    AnalysisSession& analysis = services->analysis();
    ModelContext& context = services->store().mainContext();
    // The models are looked up when the wait is called, not when it is made; one that no longer
    // exists gives null, which ends the wait.
    const std::function<QCoro::Task<void>()> wait = [services, &context, appId, runId] {
        auto app = std::dynamic_pointer_cast<TrackedApp>(context.model(appId));
        auto run = std::dynamic_pointer_cast<AnalysisRun>(context.model(runId));
        return waitForLookups(&services->analysis(), app, run);
    };
    auto exporting = PlanExporter::exportWhenLoaded(context, appId, runId, services->defaults(),
                                                    path, wait, analysis.ranks(),
                                                    analysis.popularity(), analysis.searchTops());
    const std::optional<QString> failure = co_await std::move(exporting);
    // With the window gone, a failure has nowhere to be shown and is dropped.
    if (failure && window) {
        // The reason may carry the file system's words: the sheet shows it as plain text.
        AlertSheet::notice(QStringLiteral("The plan could not be saved"),
                           QStringLiteral("Vantora could not save the plan as %1. %2")
                               .arg(QDir::toNativeSeparators(path), *failure),
                           window)
            ->open();
    }
}

} // namespace

void open(AppServices& services, QWidget* window, const std::shared_ptr<TrackedApp>& app,
          const std::shared_ptr<AnalysisRun>& run) {
    if (!app || !run) {
        return;
    }
    auto* dialog = homeFileDialog(window, QStringLiteral("Export Plan as JSON"));
    dialog->setNameFilter(QStringLiteral("JSON (*.json)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets one: "plan" is saved as "plan.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    dialog->selectFile(PlanExporter::suggestedFileName(*run));
    // The slot keeps identifiers, so a dialog left open does not hold the models in memory.
    const PersistentIdentifier appId = app->persistentId();
    const PersistentIdentifier runId = run->persistentId();
    AppServices* kept = &services;
    QPointer<QWidget> guard(window);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [kept, appId, runId, guard](const QString& path) {
                         fireAndForget(exportPlan(kept, appId, runId, path, guard));
                     });
    // Returns at once; cancelling emits no fileSelected, so nothing is exported.
    dialog->open();
}

} // namespace vantora::PlanExportDialog
