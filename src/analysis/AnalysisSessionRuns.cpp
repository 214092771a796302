/*
 * Takes keyword analysis runs from request to stored result, one at a time. enqueue adds app and
 * storefront pairs, startNext hands the first usable one to findKeywords, and startRun launches
 * runTask with a copy of what it needs. Progress reports and the final outcome are posted to the
 * main queue, where applyProgress and finishRun change the session; storeRun saves the models and
 * starts the follow-up checks. endRun moves on to the next queued entry or empties the queue.
 * m_isRunning guards the path: startRun sets it and endRun clears it, so a run must end through
 * endRun.
 */
#include "analysis/AnalysisSession.h"

#include "account/AccountSession.h"
#include "account/JudgeService.h"
#include "account/ZandroError.h"
#include "analysis/AnalysisOptions.h"
#include "analysis/RunAnalysis.h"
#include "analysis/RunProgress.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/RateLimiter.h"
#include "model/SearchChoices.h"
#include "model/TrackedApp.h"
#include "plan/KeywordRow.h"
#include "plan/NameKey.h"
#include "publish/PlanExporter.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FailureText.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "scoring/PopularityStore.h"

namespace vantora {

namespace {

// Also serves as a state: while m_message equals this text, applyProgress drops reports. A
// differently worded message would let them through.
const QString cancellingText = QStringLiteral("Cancelling");

// Rethrows the stored exception to test its type, so subclasses of E match too. The pointer must
// not be null, as std::rethrow_exception requires one that holds an exception.
template<typename E>
bool holds(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        // Any other failure is simply not of that type.
        return false;
    }
}

bool isSignedOut(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ZandroError& zandro) {
        return zandro.kind() == ZandroError::Kind::SignedOut;
    } catch (...) {
        // Only the classifier can say the user is signed out.
        return false;
    }
}

} // namespace

// What a run task takes with it when it starts; it holds nothing else of the session.
struct AnalysisSession::RunStart {
    AnalysisOptions options;
    std::shared_ptr<DiskCache> cache;
    AppStoreEndpoints endpoints;
    JudgeAuth auth;
    QString appId;
    QList<Candidate> userTerms;
    QSet<QString> excludedTerms;
    CancellationToken token;
};

std::shared_ptr<AnalysisRun> AnalysisSession::latestRun(const TrackedApp& app,
                                                        const QString& storefront) {
    return PlanExporter::latestRun(app, storefront);
}

// Starts a run now, or does nothing if one is running or the app is null. Without sign-in details
// it opens the sign-in flow and starts no run, which startNext detects through m_isRunning.
void AnalysisSession::findKeywords(const std::shared_ptr<TrackedApp>& app,
                                   const AppSettings& settings,
                                   const std::optional<QString>& storefront) {
    if (m_isRunning || !app) {
        return;
    }
    const std::optional<JudgeAuth> auth = m_account->judgeAuth();
    if (!auth) {
        m_account->beginSignIn(SignInFlow::Step::Welcome);
        return;
    }
    RunStart start{makeAnalysisOptions(*app, settings, storefront),
                   m_cache,
                   m_services.endpoints,
                   *auth,
                   app->appId(),
                   {},
                   {},
                   CancellationToken()};
    const QString country = start.options.country;
    // A local copy: the carried terms added below go into this run and are not written back to the
    // app's choices here.
    SearchChoices choices = app->searchChoices().value(country.toLower());
    start.excludedTerms = SearchChoices::normalize(choices.removed);
    QStringList carried;
    if (const auto latest = latestRun(*app, country)) {
        for (const auto& result : latest->keywords()) {
            if (result->origins().contains(QStringLiteral("user")) &&
                !start.excludedTerms.contains(SearchChoices::normalizedSearch(result->text()))) {
                carried.append(result->text());
            }
        }
    }
    choices.add(carried);
    start.userTerms = SearchChoices::candidates(choices.added, country);
    if (m_container.mainContext().hasChanges()) {
        try {
            m_container.mainContext().save();
        } catch (const Error&) {
            // The run does not depend on earlier edits reaching the disk; it starts anyway.
        }
    }
    startRun(std::move(start));
}

void AnalysisSession::startRun(RunStart start) {
    {
        BatchGuard batch(*this);
        setIsRunning(true);
        setIfChanged(m_startedAt, Clock::current().now());
        setIfChanged(m_runningAppKey, std::optional<QString>(start.appId));
        setIfChanged(m_runningStorefront, std::optional<QString>(start.options.country.toLower()));
        setMessage(QStringLiteral("Starting"));
        setCounts(std::nullopt, std::nullopt);
        setIfChanged(m_currentStep, std::optional<int>());
        setIfChanged(m_errorMessage, std::optional<QString>());
        setIfChanged(m_stepLog, QMap<int, QString>());
        setIfChanged(m_task, std::optional<quint64>(m_nextTask++));
    }
    // Kept before start is moved away; cancel and deleteApp reach the running task through this
    // copy.
    m_taskToken = start.token;
    fireAndForget(runTask(QPointer<AnalysisSession>(this), std::move(start)));
}

QCoro::Task<void> AnalysisSession::runTask(QPointer<AnalysisSession> session, RunStart start) {
    Outcome outcome;
    try {
        const AnalysisOptions& options = start.options;
        auto limiter =
            std::make_shared<RateLimiter>(int(options.serpRpm), options.serpBudgetSeconds);
        auto client = std::make_shared<AppStoreClient>(start.cache, limiter, start.endpoints);
        auto judge = makeJudge(start.auth, options.model, int(options.concurrency));
        RunReporter reporter(
            [session](const QString& message, std::optional<int> done, std::optional<int> total) {
                reportProgress(session, message, done, total);
            });
        auto run = runAnalysis(start.appId, options, start.userTerms, start.excludedTerms, client,
                               judge, reporter, start.token);
        outcome.results = co_await std::move(run);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    // The outcome takes the same queue as the progress reports, so it is applied after the
    // last of them.
    const QString appId = start.appId;
    postToMain([session, outcome, appId] {
        if (session) {
            session->finishRun(outcome, appId);
        }
    });
}

// Works on a copy of the queue and stores it once. Storefronts are compared in lower case, so US
// and us in one call give a single entry, and a pair already queued or being analyzed is skipped.
void AnalysisSession::enqueue(const std::shared_ptr<TrackedApp>& app,
                              const QStringList& storefronts) {
    if (!app) {
        return;
    }
    const QString appId = app->appId();
    QList<QueueEntry> queue = m_queued;
    for (const QString& storefront : storefronts) {
        const QueueEntry entry{appId, storefront.toLower()};
        if (queue.contains(entry) || isAnalyzing(appId, storefront)) {
            continue;
        }
        queue.append(entry);
    }
    setQueued(std::move(queue));
    if (!m_isRunning) {
        startNext();
    }
}

void AnalysisSession::startNext() {
    // Entries whose app no longer exists are dropped until one can be tried; after a try the loop
    // ends, whether or not a run began.
    while (!m_isRunning && !m_queued.isEmpty()) {
        QList<QueueEntry> queue = m_queued;
        const QueueEntry entry = queue.takeFirst();
        setQueued(queue);
        const auto app = fetchApp(entry.appId);
        if (!app) {
            continue;
        }
        findKeywords(app, currentSettings(), entry.storefront);
        // No run began, as when the user is not signed in, so the remaining entries are dropped
        // too instead of prompting again for each one.
        if (!m_isRunning) {
            setQueued({});
        }
        return;
    }
}

bool AnalysisSession::isQueued(const QString& appId, const QString& storefront) const {
    return m_queued.contains(QueueEntry{appId, storefront.toLower()});
}

bool AnalysisSession::isAnalyzing(const QString& appId, const QString& storefront) const {
    return m_isRunning && m_runningAppKey == appId && m_runningStorefront == storefront.toLower();
}

void AnalysisSession::reportProgress(QPointer<AnalysisSession> session, QString message,
                                     std::optional<int> done, std::optional<int> total) {
    postToMain([session, message, done, total] {
        if (session) {
            session->applyProgress(message, done, total);
        }
    });
}

void AnalysisSession::applyProgress(const QString& message, std::optional<int> done,
                                    std::optional<int> total) {
    // Reports already posted when the user cancels still arrive here; they must not replace the
    // cancelling text.
    if (m_message == cancellingText) {
        return;
    }
    BatchGuard batch(*this);
    setMessage(message);
    setCounts(done, total);
    const std::optional<int> step = RunProgress::stepIndex(message);
    if (!step) {
        return;
    }
    // The current step does not go back: at step 3, a late report for step 2 leaves 3 in place but
    // still updates the log line of step 2.
    setIfChanged(m_currentStep, std::optional<int>(std::max(*step, m_currentStep.value_or(0))));
    // The log tells its watchers of every write, even one that repeats the text.
    m_stepLog.insert(*step, progressCountSuffix(message, done, total));
    notifyChanged();
}

// 5 of 20 gives 0.25. A missing count or a total below 1 gives no value, which also rules out a
// division by zero.
std::optional<double> AnalysisSession::progress() const {
    if (!m_done || !m_total || *m_total < 1) {
        return std::nullopt;
    }
    return double(*m_done) / double(*m_total);
}

// Picks the keywords that start out selected. The score bound is inclusive: with a minimum of 40,
// a composite of 40 is ticked and 39 is not. A placement beginning with either prefix keeps a
// keyword out whatever its score.
QSet<QUuid> AnalysisSession::tickedIds(const AnalysisRun& run) {
    QSet<QUuid> ticked;
    for (const KeywordRow& row : KeywordRow::rows(run)) {
        if (row.composite >= run.minScore() && !row.placement.startsWith(QStringLiteral("skip")) &&
            !row.placement.startsWith(QStringLiteral("own brand"))) {
            ticked.insert(row.id);
        }
    }
    return ticked;
}

// Applies one of three endings: results are stored, a cancel shows as cancelled, and another error
// shows as failed. A run whose save failed still lets the queue go on, while a failed run empties
// it.
void AnalysisSession::finishRun(const Outcome& outcome, const QString& appId) {
    BatchGuard batch(*this);
    if (outcome.results) {
        if (m_lastFailure && m_lastFailure->appId == appId) {
            setLastFailure(std::nullopt);
        }
        try {
            storeRun(*outcome.results, appId);
        } catch (const std::exception& error) {
            // Nothing may escape into the event loop; the failure shows like a failed save.
            showUnsavedRun(error);
        }
        endRun(true);
        return;
    }
    if (holds<CancelledError>(outcome.error)) {
        setMessage(QStringLiteral("Cancelled"));
        // A run stopped because its app was deleted leaves the other apps' requests waiting.
        if (!fetchApp(appId)) {
            endRun(true);
            return;
        }
    } else {
        const QString text = failureText(outcome.error);
        // A signed-out error ends the account session instead of setting the error message, but
        // the failure is recorded for the app either way.
        if (isSignedOut(outcome.error)) {
            m_account->expireSession();
        } else {
            setIfChanged(m_errorMessage, std::optional<QString>(text));
        }
        setMessage(QStringLiteral("Failed"));
        setLastFailure(Failure{appId, text});
    }
    endRun(false);
}

void AnalysisSession::storeRun(const AnalysisResults& results, const QString& appId) {
    const auto app = fetchApp(appId);
    if (!app) {
        setIfChanged(m_errorMessage,
                     std::optional<QString>(QStringLiteral("The app was removed while the analysis "
                                                           "was running.")));
        setMessage(QStringLiteral("Failed"));
        return;
    }
    ModelContext& context = m_container.mainContext();
    auto run = std::make_shared<AnalysisRun>(results);
    context.insert(run);
    for (const ScoredKeyword& scored : results.keywords) {
        auto result = std::make_shared<KeywordResult>(scored);
        context.insert(result);
        run->appendKeyword(result);
    }
    app->appendRun(run);
    // Ticking reads the rows of the run, so it has to follow the loop that appends the keywords.
    const QSet<QUuid> ticked = tickedIds(*run);
    for (const auto& result : run->keywords()) {
        if (ticked.contains(result->id())) {
            result->setSelected(true);
        }
    }
    run->setSelectionInitialized(true);
    app->setLastUsed(Clock::current().now());
    app->setName(results.listing.name);
    app->setSeller(results.listing.seller);
    if (results.listing.artworkURL) {
        app->setArtworkURL(results.listing.artworkURL);
    }
    try {
        context.save();
        setMessage(QStringLiteral("Done"));
    } catch (const std::exception& error) {
        // A run the store could not keep must never read as done.
        showUnsavedRun(error);
    }
    // Reached after a failed save as well, so the run is still the last one and the follow-ups
    // below still start.
    setIfChanged(m_lastRunID, std::optional<QUuid>(run->id()));

    QStringList terms;
    for (const auto& result : run->keywords()) {
        terms.append(nameKey(result->text()));
    }
    const QString storefront = run->storefront();
    startFollowUp(checkRanksNow(app, storefront));
    startFollowUp(m_popularity->fill(terms, storefront));
}

void AnalysisSession::showUnsavedRun(const std::exception& error) {
    setIfChanged(m_errorMessage, std::optional<QString>(QStringLiteral("Could not save the run: ") +
                                                        QString::fromUtf8(error.what())));
    setMessage(QStringLiteral("Failed"));
}

void AnalysisSession::endRun(bool succeeded) {
    BatchGuard batch(*this);
    setIsRunning(false);
    setIfChanged(m_runningAppKey, std::optional<QString>());
    setIfChanged(m_runningStorefront, std::optional<QString>());
    setIfChanged(m_task, std::optional<quint64>());
    if (!succeeded) {
        setQueued({});
        return;
    }
    QPointer<AnalysisSession> self(this);
    // Posted, not called, so finishRun returns and its batch closes before the next run starts.
    // Should another run begin in between, startNext does nothing and the queue waits for that run
    // to end.
    postToMain([self] {
        if (self) {
            self->startNext();
        }
    });
}

// Drops the waiting entries and asks the current run to stop. m_isRunning stays true until the
// task's posted outcome reaches finishRun.
void AnalysisSession::cancel() {
    BatchGuard batch(*this);
    setQueued({});
    if (m_task) {
        m_taskToken.cancel();
    }
    setMessage(cancellingText);
}

// Removes the app along with its queued entries and stops its run if it is the one in progress;
// entries of other apps stay queued. finishRun later finds no app under the id and lets the queue
// go on.
void AnalysisSession::deleteApp(const std::shared_ptr<TrackedApp>& app) {
    if (!app) {
        return;
    }
    const QString appId = app->appId();
    QList<QueueEntry> queue;
    for (const QueueEntry& entry : m_queued) {
        if (entry.appId != appId) {
            queue.append(entry);
        }
    }
    if (queue.size() != m_queued.size()) {
        setQueued(std::move(queue));
    }
    if (m_isRunning && m_runningAppKey == appId) {
        m_taskToken.cancel();
        setMessage(cancellingText);
    }
    m_container.mainContext().remove(app);
    saveContext(QStringLiteral("Could not delete the app"));
}

} // namespace vantora
