#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "plan/KeywordRow.h"
#include "platform/persistence/PersistentIdentifier.h"
#include "publish/PlanExport.h"

namespace vantora {

class AnalysisRun;
class ModelContext;
class PlanScores;
class PopularityStore;
class RankTracker;
class SearchTopStore;
class TrackedApp;
class UserDefaults;

// Turns an app's analysis into its Plan document, as the Plan page shows it, and saves it.
// Everything runs on the main thread; building reads memory only, so callers await
// prepareLookups first.
namespace PlanExporter {

// The app's newest analysis in the storefront (letter case aside); of equal times the first in
// the app's list.
std::shared_ptr<AnalysisRun> latestRun(const TrackedApp& app, const QString& storefront);

// The keys under which the run's searches are scored, in the run's order.
QStringList searchKeys(const AnalysisRun& run);

// Brings into memory what a build of the run reads: the app's rank points, the stored
// popularity signals and top results of the searches (by their keys, see searchKeys) in the
// run's storefront, and the app's own rating count there, the only step that may reach the
// network. Never fails; what cannot be read stays absent. Takes values, not the models, so the
// app and run may go away while it waits; the stores must outlive it.
QCoro::Task<void> prepareLookups(QString appId, QString storefront, QStringList searchKeys,
                                 RankTracker& ranks, PopularityStore& popularity,
                                 SearchTopStore& tops);

// The Plan document of the run, its Plan as RunPlan puts it together with the fill switch in
// `defaults`; none when the run's listing does not read. The Plan is built around `subtitle`
// when given, else around the applied, pending or current subtitle as on the Plan page
// (proposals still start from the current one).
std::optional<PlanExport> build(const TrackedApp& app, const AnalysisRun& run,
                                const PlanScores& scores, const UserDefaults& defaults,
                                const std::optional<QString>& subtitle = std::nullopt);
// The same from the run's rows as KeywordRow::rows scores them, kept by a caller that reads the
// run often.
std::optional<PlanExport> build(const TrackedApp& app, const AnalysisRun& run,
                                QList<KeywordRow> rows, const PlanScores& scores,
                                const UserDefaults& defaults,
                                const std::optional<QString>& subtitle = std::nullopt);

// The document's app, storefront, analysis and searches alone, without the Plan, the live
// fields and their diff, which take most of a build of a large run: for an answer that reads
// only the searches. None when the run's listing does not read, as build says.
std::optional<PlanExport> buildSearches(const TrackedApp& app, const AnalysisRun& run,
                                        QList<KeywordRow> rows, const PlanScores& scores);

// "vantora-plan-<storefront>-<UTC day of the run>.json"; a stored storefront code that could
// not stand in a file name is left out.
QString suggestedFileName(const AnalysisRun& run);

// Builds the document, indents it and replaces the file at `path` in one atomic step. When the
// run's listing does not read, a score is not a number or the write fails, nothing is written
// and the answer is why, as a sentence (a failed write's ends with the system's own words);
// none when the file was written.
std::optional<QString> exportToFile(const TrackedApp& app, const AnalysisRun& run, const PlanScores& scores,
                  const UserDefaults& defaults, const QString& path);

// The file export once the user has chosen where: awaits the score lookups still running (the
// caller bounds that wait), loads the stored scores, then builds with the store scores and
// writes with the fill switch as it then stands. The app and the run are fetched again by id
// after the waits. Why nothing was written, as exportToFile says, or because either is gone by
// then; none when the file was written. The context, the defaults and the stores must outlive
// it.
QCoro::Task<std::optional<QString>> exportWhenLoaded(ModelContext& context, PersistentIdentifier appId,
                                   PersistentIdentifier runId, const UserDefaults& defaults,
                                   QString path,
                                   std::function<QCoro::Task<void>()> awaitScoreLookups,
                                   RankTracker& ranks, PopularityStore& popularity,
                                   SearchTopStore& tops);

} // namespace PlanExporter

} // namespace vantora
