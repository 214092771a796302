#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <qcorotask.h>

#include "account/JudgeAuth.h"
#include "analysis/AddProgress.h"
#include "appstore/AppStoreClient.h"
#include "appstore/AppStoreRecords.h"
#include "model/AnalysisResults.h"
#include "model/AppSettings.h"
#include "model/Candidate.h"
#include "model/CompetitorApp.h"
#include "model/Listing.h"
#include "platform/CancellationToken.h"
#include "platform/Observable.h"

namespace vantora {

class AccountSession;
class AnalysisRun;
class AppInfoStore;
class CompetitorStore;
class CompetitorTracker;
class DiskCache;
class JudgeService;
class ModelContainer;
class PopularityStore;
class RankTracker;
class SearchTopStore;
class TrackedApp;
class WatchStore;
struct AnalysisOptions;

// The analysis side of the program for every window: it runs keyword analyses one at a time
// (queued ones after one another), shows their progress as a checklist, stores finished runs,
// lets the user add, judge and remove searches of stored runs, and owns the shared stores of
// App Store facts, scores and ranks. Lives on the main thread for the life of the process;
// every change of the object store happens there. changed() follows each real change.
class AnalysisSession : public Observable {
    Q_OBJECT

public:
    // A waiting analysis request; the storefront is lower-cased.
    struct QueueEntry {
        QString appId;
        QString storefront;
        bool operator==(const QueueEntry& other) const = default;
    };
    // The app and text of the last failed analysis.
    struct Failure {
        QString appId;
        QString message;
        bool operator==(const Failure& other) const = default;
    };
    // The apps shown first for a search, and the day they were read.
    struct Glance {
        QString day;
        QList<ITunesApp> apps;
    };
    // What adding searches to a run gave: ids of the new results and the texts that failed.
    struct AddOutcome {
        QSet<QUuid> added;
        QStringList failed;
    };
    // What a run task ends with: results, or the error it threw (cancellation included).
    struct Outcome {
        std::optional<AnalysisResults> results;
        std::exception_ptr error;
    };
    // Where the session's services live; the defaults are the program's own folders and the
    // real App Store. Tests point them at fakes and temporary folders.
    struct Services {
        std::optional<QString> cacheRoot;
        AppStoreEndpoints endpoints;
        std::optional<QString> ranksRoot;
        std::optional<QString> competitorsRoot;
        std::optional<QString> watchFile;
        // The user's analysis settings as they stand now; the standard user defaults when unset.
        std::function<AppSettings()> settings;
    };

    AnalysisSession(ModelContainer& container, std::shared_ptr<AccountSession> account,
                    Services services = {}, QObject* parent = nullptr);
    ~AnalysisSession() override;

    // Ends the session's work under way as cancelled, while the stores it serves still exist:
    // the run, the score look-ups and every request of the shared client (a limiter's turn
    // included), whose callers resume before this returns; later requests are refused. The
    // owner calls it first as it goes, since others use the shared client; the session's own end
    // calls it too.
    void endRequests();

    bool isRunning() const { return m_isRunning; }
    const QString& message() const { return m_message; }
    std::optional<int> done() const { return m_done; }
    std::optional<int> total() const { return m_total; }
    const std::optional<QString>& runningAppKey() const { return m_runningAppKey; }
    const std::optional<QString>& runningStorefront() const { return m_runningStorefront; }
    const QList<QueueEntry>& queued() const { return m_queued; }
    const QMap<int, QString>& stepLog() const { return m_stepLog; }
    std::optional<int> currentStep() const { return m_currentStep; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The user has read the failure: every page stops showing it until the next one.
    void dismissError() { setIfChanged(m_errorMessage, std::optional<QString>()); }
    const std::optional<QUuid>& lastRunID() const { return m_lastRunID; }
    const std::optional<Failure>& lastFailure() const { return m_lastFailure; }
    const std::optional<QString>& keywordError() const { return m_keywordError; }
    void setKeywordError(const std::optional<QString>& text) { setIfChanged(m_keywordError, text); }
    const QDateTime& startedAt() const { return m_startedAt; }
    // A run task is present from a start until its run has ended.
    bool hasTask() const { return m_task.has_value(); }
    const QSet<QString>& scoreLookups() const { return m_scoreLookups; }
    const QHash<QString, Glance>& glances() const { return m_glances; }
    // Follow-up jobs still going: rank checks and popularity fills the session started.
    int followUps() const { return m_followUps; }

    AccountSession& account() const { return *m_account; }
    ModelContainer& container() const { return m_container; }
    const std::shared_ptr<DiskCache>& cache() const { return m_cache; }
    AppStoreClient& lookupClient() const { return *m_lookupClient; }
    AppInfoStore& appInfo() const { return *m_appInfo; }
    RankTracker& ranks() const { return *m_ranks; }
    SearchTopStore& searchTops() const { return *m_searchTops; }
    PopularityStore& popularity() const { return *m_popularity; }
    CompetitorStore& competitors() const { return *m_competitors; }
    CompetitorTracker& market() const { return *m_market; }
    WatchStore& watch() const { return *m_watch; }

    // How likely each app is of the same kind as the user's, by app id; empty when signed out.
    QCoro::Task<QHash<QString, double>>
    judgeCompetitorKinds(Listing listing, QList<CompetitorApp> apps, QString model);

    // Starts an analysis of the app in the storefront (its own when none) unless one runs;
    // opens the sign-in flow instead when nobody is signed in.
    void findKeywords(const std::shared_ptr<TrackedApp>& app, const AppSettings& settings,
                      const std::optional<QString>& storefront = std::nullopt);
    // Queues the app's storefronts that are neither waiting nor being analysed; starts the
    // first when idle.
    void enqueue(const std::shared_ptr<TrackedApp>& app, const QStringList& storefronts);
    // Starts the first queued request whose app still exists.
    void startNext();
    bool isQueued(const QString& appId, const QString& storefront) const;
    bool isAnalyzing(const QString& appId, const QString& storefront) const;

    // Hands a run's status to the session's thread without waiting; dropped once it is gone.
    static void reportProgress(QPointer<AnalysisSession> session, QString message,
                               std::optional<int> done, std::optional<int> total);
    void applyProgress(const QString& message, std::optional<int> done, std::optional<int> total);
    // done / total when both are known and total is at least 1.
    std::optional<double> progress() const;

    // Stores a finished run or reports its failure, then ends the run.
    void finishRun(const Outcome& outcome, const QString& appId);
    // Drops the queue and asks the running analysis to stop.
    void cancel();
    // Deletes the app with its runs, first stopping its running and queued analyses.
    void deleteApp(const std::shared_ptr<TrackedApp>& app);

    // A score look-up that stopped because the App Store could not be reached is not started
    // again for this long unless the App Store has answered since: reads in the meantime answer
    // at once with the scores already known.
    static constexpr double unreachableLookupPauseSeconds = AppStoreClient::unreachablePauseSeconds;

    // Fills popularity, top results and app facts of the run's searches, once per app and
    // storefront at a time; true when they were still under way when the wait ended. When the
    // App Store cannot be reached the look-ups stop at the first request that finds so, and the
    // wait ends with them. The seconds count from the look-ups' start: a wait for look-ups
    // already under way that long answers at once rather than hold its caller again.
    QCoro::Task<bool> awaitScoreLookups(std::shared_ptr<TrackedApp> app,
                                        std::shared_ptr<AnalysisRun> run, double seconds);
    // Fills the stores' figures of the searches in the storefront for a screen that shows them,
    // until `token` is cancelled: the popularity signals alongside, and the top results (judged
    // when asked) after the app's own rating count when an app is named. Each half ends as soon
    // as the service it asks is found unreachable, and does not start while that service counts
    // as such, as the score look-ups do: what it did not get is left not looked up, not loading.
    QCoro::Task<void> fillFigures(QString appId, QString storefront, QStringList searches,
                                  bool judge, CancellationToken token);
    // Checks today's ranks of the app's followed searches, then its competitors' snapshots.
    QCoro::Task<void> checkRanksNow(std::shared_ptr<TrackedApp> app, QString storefront);
    // Follows the searches the app was found ranked for and the user has not removed; the
    // searches are weighed on a worker, and the app, read before the wait, is fetched again after.
    QCoro::Task<void> updateRankings(std::shared_ptr<TrackedApp> app, QString storefront);
    QStringList followedSearches(const TrackedApp& app, const AnalysisRun& run) const;
    QStringList followedSearches(const TrackedApp& app, const QString& storefront) const;
    // The same, with the list of a run's thousands of searches made on a worker; the app and
    // its run are read here, before the wait.
    static QCoro::Task<QStringList> followedSearchesAside(std::shared_ptr<TrackedApp> app,
                                                          QString storefront);
    static std::shared_ptr<AnalysisRun> latestRun(const TrackedApp& app, const QString& storefront);
    // The app's own id, then its run's competitors.
    static QStringList competitorIds(const TrackedApp& app, const AnalysisRun& run);
    bool hasUncheckedSearches(const TrackedApp& app) const;

    // Typed text as clean searches: lower-cased, single-spaced, no empties or repeats.
    static QStringList parseSearches(const QString& text);
    // The searches the run does not hold yet.
    static QStringList newSearches(const QStringList& searches, const AnalysisRun& run);
    // Judges the searches against the run's listing and adds them to the run; once `cancel` is
    // cancelled it stores nothing and ends with CancelledError.
    QCoro::Task<AddOutcome> addSearches(QStringList searches, std::shared_ptr<AnalysisRun> run,
                                        std::shared_ptr<TrackedApp> app,
                                        std::function<void(AddProgress)> progress,
                                        CancellationToken cancel = CancellationToken());
    // Follows the searches in the storefront; returns those newly followed.
    QStringList addToRankings(const QStringList& searches, const std::shared_ptr<TrackedApp>& app,
                              const QString& storefront);
    // Deletes results of the run and records their texts as removed by the user.
    void deleteSearches(const QSet<QUuid>& ids, const std::shared_ptr<AnalysisRun>& run,
                        const std::shared_ptr<TrackedApp>& app);
    // Stops following the searches in the storefront.
    void removeSearches(const QStringList& searches, const std::shared_ptr<TrackedApp>& app,
                        const QString& storefront);

    // The apps the store shows first for the search, read at most once a day.
    QCoro::Task<QList<ITunesApp>> glance(QString search, QString storefront);
    // Empties the disk cache of App Store answers.
    QCoro::Task<void> clearCache();

private:
    struct RunStart;

    void setIsRunning(bool value) { setIfChanged(m_isRunning, value); }
    void setMessage(const QString& value) { setIfChanged(m_message, value); }
    void setCounts(std::optional<int> done, std::optional<int> total);
    void setQueued(QList<QueueEntry> queued);
    void setLastFailure(std::optional<Failure> failure);
    void setScoreLookups(QSet<QString> keys) { setIfChanged(m_scoreLookups, std::move(keys)); }
    AppSettings currentSettings() const;
    // Ids of the run's results that pass the tick rule: composite at least the run's minimum
    // score, placed neither as "skip" nor as "own brand".
    static QSet<QUuid> tickedIds(const AnalysisRun& run);
    std::shared_ptr<TrackedApp> fetchApp(const QString& appId) const;
    void storeRun(const AnalysisResults& results, const QString& appId);
    // The run's records stay in memory but could not be stored: never shown as done.
    void showUnsavedRun(const std::exception& error);
    void endRun(bool succeeded);
    void saveContext(const QString& failurePrefix);
    void startRun(RunStart start);
    static QCoro::Task<void> runTask(QPointer<AnalysisSession> session, RunStart start);
    // Runs a job nobody waits for, counted in followUps() until it ends.
    void startFollowUp(QCoro::Task<void> job);
    static QCoro::Task<void> runFollowUp(QPointer<AnalysisSession> session, QCoro::Task<void> job);
    // The tokens that stop the two halves of a score look-up: the popularity fill, which asks
    // the suggestion service, and the app and top-result reads, which ask the store.
    struct ScoreLookupTokens {
        CancellationToken store;
        CancellationToken hints;
        // When (uptime) the look-ups started.
        double startedAt = 0;
    };
    static QCoro::Task<void> lookupScores(QPointer<AnalysisSession> session, QString appId,
                                          QString storefront, QStringList texts, QString key,
                                          ScoreLookupTokens tokens);
    // Tokens for a new look-up, its half already stopped whose service was just found
    // unreachable.
    ScoreLookupTokens lookupTokens() const;
    // The two halves of a look-up: the popularity fill under the hints token, and the app's own
    // lookup (when an app is named) then the top results under the store token.
    static QCoro::Task<void> fillStores(QPointer<AnalysisSession> session, QString appId,
                                        QString storefront, QStringList texts, bool judge,
                                        ScoreLookupTokens tokens);
    // The service at the origin could not be reached: the parts of the running score look-ups
    // that ask it stop; what asks another service goes on.
    void giveUpScoreLookups(const QString& origin);
    AddOutcome mergeAddedSearches(const QList<ScoredKeyword>& judged,
                                  const QList<std::exception_ptr>& errors,
                                  const QStringList& failed, AnalysisRun& run, TrackedApp& app);
    // A classifier service of its own for one run or one batch, with at least one permit.
    static std::shared_ptr<JudgeService> makeJudge(const JudgeAuth& auth, const QString& model,
                                                   int concurrency);

    bool m_isRunning = false;
    QString m_message;
    std::optional<int> m_done;
    std::optional<int> m_total;
    std::optional<QString> m_runningAppKey;
    std::optional<QString> m_runningStorefront;
    QList<QueueEntry> m_queued;
    QMap<int, QString> m_stepLog;
    std::optional<int> m_currentStep;
    std::optional<QString> m_errorMessage;
    std::optional<QUuid> m_lastRunID;
    std::optional<Failure> m_lastFailure;
    std::optional<QString> m_keywordError;
    QDateTime m_startedAt;
    // The running (or last) run task: its number and the token that stops it.
    std::optional<quint64> m_task;
    CancellationToken m_taskToken;
    quint64 m_nextTask = 1;
    QSet<QString> m_scoreLookups;
    // The tokens that stop each running score look-up, by key.
    QHash<QString, ScoreLookupTokens> m_scoreLookupTokens;
    // The tokens of each running fill a screen asked for, by number.
    QHash<quint64, ScoreLookupTokens> m_figureFills;
    quint64 m_nextFigureFill = 1;
    int m_followUps = 0;
    QHash<QString, Glance> m_glances;

    ModelContainer& m_container;
    std::shared_ptr<AccountSession> m_account;
    Services m_services;
    std::shared_ptr<DiskCache> m_cache;
    std::shared_ptr<AppStoreClient> m_lookupClient;
    std::unique_ptr<AppInfoStore> m_appInfo;
    std::unique_ptr<RankTracker> m_ranks;
    std::unique_ptr<SearchTopStore> m_searchTops;
    std::unique_ptr<PopularityStore> m_popularity;
    std::unique_ptr<CompetitorStore> m_competitors;
    std::unique_ptr<CompetitorTracker> m_market;
    std::unique_ptr<WatchStore> m_watch;
};

} // namespace vantora
