#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "app/RunTab.h"
#include "reports/PerformanceReport.h"
#include "ui/domain/StorefrontSearch.h"

class QKeySequence;

namespace vantora {

class AnalysisRun;
class AnalysisSession;
class TrackedApp;

// How much room the app page's toolbar and header have.
enum class ToolbarDensity {
    regular,
    condensed,
    compact,
};

// What the app page derives from the app, the window and the analysis session: which run it
// shows, which controls it offers and how it names things. Free of widgets.
namespace AppPageRules {

// The page's inspector needs this much room beside content that keeps at least the minimum.
inline constexpr double inspectorRoom = 370;
inline constexpr double minimumContent = 560;

// The app's runs in its current storefront, newest first.
QList<std::shared_ptr<AnalysisRun>> runsHere(const TrackedApp& app);
// The chosen run when it is one of them, else the newest; null without runs.
std::shared_ptr<AnalysisRun> currentRun(const QList<std::shared_ptr<AnalysisRun>>& runsHere,
                                        const std::optional<QUuid>& selectedRunID);
bool isRunningHere(const AnalysisSession& session, const TrackedApp& app);
bool isRunningHere(bool isRunning, const std::optional<QString>& runningAppKey,
                   const std::optional<QString>& runningStorefront, const TrackedApp& app);
bool inspectorAvailable(RunTab section, bool hasRun, bool runningHere);
// The other storefronts the app has runs in, sorted.
QStringList otherStorefronts(const TrackedApp& app);

// Whether the inspector fits: the content area is at least 930 wide. Content wider than what is
// left beside it (the keywords table's fixed columns) scrolls sideways in its own pane.
bool inspectorFits(double contentWidth);
ToolbarDensity fittingDensity(double contentWidth, bool showInspector);

// Whether a change of section moves forward in the sidebar's order (Revenue counts as Plan).
bool movesForward(RunTab from, RunTab to);

// The storefronts suggested on top of the toolbar's picker: those with the most search
// downloads in the report, then those with runs.
QList<SuggestedStorefront> suggestedStorefronts(const QStringList& runStorefronts,
                                                const std::optional<PerformanceReport>& report);
// A storefront code from outside (a report territory): lower-cased when it is two ASCII
// letters, absent otherwise.
std::optional<QString> territoryCode(const QString& text);

// The proposed file name of a run's keyword export, without its extension; the storefront is
// left out when it cannot be part of a file name.
QString exportFileName(const QString& storefront, const QDateTime& day);

// A menu command's keys as the platform writes them, for help texts.
QString shortcutText(const QKeySequence& keys);
QString runTimeText(const QDateTime& created);
QString historyHelp(const std::shared_ptr<AnalysisRun>& run, qsizetype runCount);
QString storefrontHelp(const QString& storefront);
QString findKeywordsHelp(const QString& storefront);

} // namespace AppPageRules

} // namespace vantora
