#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include <qcorotask.h>

#include "assistant/MCPAppSummary.h"
#include "model/JSONValue.h"
#include "publish/PlanExport.h"
#include "reports/PerformancePeriod.h"

namespace vantora {

class AnalysisAccess;
class AnalysisRun;
class ReportsAccess;
struct PeriodTotals;
class CompetitorTracker;
class ModelContainer;
class PublishLogStore;
class RankTracker;
class RunRows;
class TrackedApp;
class UserDefaults;

// The read side of the assistant tools and the command line: turns the object store and the
// trackers into JSON answers. Main thread only; keeps no state of its own, so every answer
// reads the stores as they are now.
class AppDataSource {
public:
    // All must outlive the data source.
    AppDataSource(ModelContainer& container, RankTracker& ranks, CompetitorTracker& market,
                  UserDefaults& defaults);

    // Lets the Plan answers reach the keyword analysis; it must outlive the data source.
    void setAnalysis(AnalysisAccess* analysis) { m_analysis = analysis; }
    AnalysisAccess* analysis() const { return m_analysis; }
    // Lets the performance and revenue answers reach the App Store Connect reports.
    void setReports(ReportsAccess* reports) { m_reports = reports; }
    ReportsAccess* reports() const { return m_reports; }

    // Every tracked app, the most recently used first; a failed fetch gives none.
    QList<std::shared_ptr<TrackedApp>> trackedApps() const;
    // The app with exactly this App Store id; throws MCPToolError when there is none.
    std::shared_ptr<TrackedApp> resolveApp(const QString& appId) const;
    QList<MCPAppSummary> appSummaries() const;
    static MCPAppSummary summary(const TrackedApp& app);

    // The app's newest analysis in the storefront; throws MCPToolError saying where it has one.
    static std::shared_ptr<AnalysisRun> analysisRun(const TrackedApp& app,
                                                    const QString& storefront);

    // A read that waits for the score look-ups answers within this bound, its own work
    // included; the wait leaves answerSeconds of it for building the answer.
    static constexpr double readBoundSeconds = 30;
    static constexpr double answerSeconds = 0.5;

    // True while the score look-ups of the app's newest run in the storefront still run after
    // the wait; false without an analysis to wait for.
    QCoro::Task<bool> awaitScores(QString appId, QString storefront);
    // The Plan document of the app's newest analysis in the storefront, its scores looked up
    // first, with `subtitle` in place of the Plan's when given. Throws MCPToolError when the app,
    // the analysis or its listing is missing.
    QCoro::Task<PlanExport> planExport(QString appId, QString storefront,
                                       std::optional<QString> subtitle = std::nullopt);

    // The same document with its app, storefront, analysis and searches alone, as an answer
    // about the searches reads it: a run of thousands builds no Plan it would not show.
    QCoro::Task<PlanExport> searchesExport(QString appId, QString storefront);

    // The rank history of the app's searches in the storefront, best latest rank first; only
    // the search before " · " in the filter when one is given.
    JSONValue rankings(const QString& appId, const QString& storefront,
                       const std::optional<QString>& search) const;

    // The competitors of the app's newest analysis in the storefront with their latest chart
    // positions; "available" false when there is no such analysis.
    JSONValue competitors(const QString& appId, const QString& storefront) const;

    // The last change of the app's listing in the storefront's locale with the search traffic
    // and ranks before and after it; "available" false when no change is known.
    JSONValue listingChanges(const QString& appId, const QString& storefront,
                             const PublishLogStore& log) const;

    // Search performance over the period nearest to `days`, in total and per storefront, with
    // the previous period of search; "available" false without figures.
    JSONValue performance(const QString& appId, qint64 days) const;
    // Proceeds, subscriptions per product and the top storefronts over the nearest period.
    JSONValue revenue(const QString& appId, qint64 days) const;
    // Of 7, 28, 90 and 365 days, the first nearest to `days`.
    static PerformancePeriod nearestPeriod(qint64 days);
    // The answer for data that cannot be given, saying why.
    static JSONValue unavailable(const QString& reason);
    // One set of summed figures as the answers show it.
    static JSONValue funnelTotals(const PeriodTotals& totals);

    // Starts a keyword analysis of the app in the storefront; throws MCPToolError while another
    // runs, when signed out, or when it did not start.
    JSONValue runFindKeywords(const QString& appId, const QString& storefront);

    // Remembers the subtitle an assistant applied to the Plan of the app and storefront.
    void recordAppliedSubtitle(const QString& appId, const QString& storefront,
                               const QString& subtitle);

private:
    // The Plan document, or only its searches when not `withPlan`.
    QCoro::Task<PlanExport> exportOf(QString appId, QString storefront, bool withPlan,
                                     std::optional<QString> subtitle);

    ModelContainer& m_container;
    RankTracker& m_ranks;
    CompetitorTracker& m_market;
    UserDefaults& m_defaults;
    AnalysisAccess* m_analysis = nullptr;
    // The scored rows of the run read last, kept for the next read.
    std::shared_ptr<RunRows> m_keptRows;
    ReportsAccess* m_reports = nullptr;
};

} // namespace vantora
