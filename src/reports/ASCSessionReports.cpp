/*
 * Asks App Store Connect to produce an app's reports and later syncs the resulting files into
 * daily figures and finance. setupReports files the requests and tells its progress through
 * m_reportSetup; syncPerformance downloads, rebuilds the figures from the cached files, writes
 * them to disk and then publishes them in memory, with its progress in m_performanceState.
 * Failures of the request and of the download end up in those states instead of reaching the
 * caller. The generation taken before the network call decides whether a result still belongs to
 * the current connection.
 */
#include "reports/ASCSession.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "connect/ASCReportsService.h"
#include "model/TrackedApp.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FailureText.h"
#include "platform/WorkerPool.h"
#include "reports/ReportAggregator.h"
#include "reports/ReportSync.h"

namespace vantora {

namespace {

double secondsSince(const QDateTime& moment) {
    return moment.msecsTo(Clock::current().now()) / 1000.0;
}

} // namespace

// The figures rebuilt from every cached report file of an app. Outside the anonymous namespace
// because a coroutine frame holds one.
struct ASCSessionRebuilt {
    QList<DailyMetric> metrics;
    FinanceData finance;
};

namespace {

// Runs on a worker and works from its arguments alone, without touching the session. The file list
// is taken once and used for both results.
ASCSessionRebuilt rebuild(const ReportCache& cache, const QString& appId) {
    const QList<ReportAggregator::Location> files = ReportAggregator::locations(cache, appId);
    return {ReportAggregator::aggregate(files), FinanceData::fromReports(files)};
}

} // namespace

// Capabilities that are not known yet do not count as a refusal; the request is then made, and its
// own refused flag can still lead to needsAdmin.
bool ASCSession::capabilitiesRefuseReports() const {
    return m_capabilities && m_capabilities->createsReports == false;
}

QCoro::Task<void> ASCSession::setupReports(QString appId, bool force) {
    const std::shared_ptr<ASCClient> client = m_client;
    const std::shared_ptr<TrackedApp> app = findTrackedApp(appId);
    const bool refused = capabilitiesRefuseReports();
    // A refusal is shown even when there is no client or the app is unknown. The other early exits
    // leave the shown state as it was.
    if (!client || !app || !app->ascConnected() || refused) {
        if (refused) {
            m_reportSetup.insert(appId, ReportSetup::of(ReportSetup::Kind::needsAdmin));
            touched(Field::reportSetup);
        }
        co_return;
    }
    if (!force) {
        if (const std::optional<QDateTime> requested = app->reportsRequestedAt()) {
            const double age = secondsSince(*requested);
            // A request younger than requestAgainSeconds is not repeated unless forced. It shows
            // as requested only if it is also younger than recentRequestSeconds and reports were
            // created recently; otherwise it shows as active. An older one goes on to the network.
            if (age < requestAgainSeconds) {
                m_reportSetup.insert(appId, age < recentRequestSeconds &&
                                                    app->reportsCreatedRecently()
                                                ? ReportSetup::requested(*requested)
                                                : ReportSetup::of(ReportSetup::Kind::active));
                touched(Field::reportSetup);
                co_return;
            }
        }
    }
    const quint64 generation = m_generation;
    m_reportSetup.insert(appId, ReportSetup::of(ReportSetup::Kind::requesting));
    touched(Field::reportSetup);

    const Guard self(this);
    ASCReportsService::EnsureResult result;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        auto filing = ASCReportsService::ensureRequests(appId, client);
        result = co_await std::move(filing);
    } catch (const CancelledError&) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !current(generation)) {
        co_return;
    }
    // Removing the entry takes back the requesting state set before the wait, so a cancelled
    // set-up shows neither progress nor failure.
    if (cancelled) {
        if (m_reportSetup.remove(appId) > 0) {
            touched(Field::reportSetup);
        }
        co_return;
    }
    if (failure) {
        m_reportSetup.insert(appId, ReportSetup::failed(failureText(failure)));
        touched(Field::reportSetup);
        co_return;
    }
    if (result.refused) {
        m_reportSetup.insert(appId, ReportSetup::of(ReportSetup::Kind::needsAdmin));
        touched(Field::reportSetup);
        co_return;
    }
    // Looked up again because the app may have been removed during the wait; its state entry then
    // goes as well.
    const std::shared_ptr<TrackedApp> filed = findTrackedApp(appId);
    if (!filed) {
        m_reportSetup.remove(appId);
        touched(Field::reportSetup);
        co_return;
    }
    const QDateTime now = Clock::current().now();
    // The request time is stamped even when nothing new was created, which holds off the next
    // unforced request. The creation time moves only when an ONGOING request was among those
    // created.
    filed->setReportsRequestedAt(now);
    if (result.created.contains(QStringLiteral("ONGOING"))) {
        filed->setReportsCreatedAt(now);
    }
    // Reading the creation date without a check relies on reportsCreatedRecently being true only
    // when that date is set.
    m_reportSetup.insert(appId, filed->reportsCreatedRecently()
                                    ? ReportSetup::requested(*filed->reportsCreatedAt())
                                    : ReportSetup::of(ReportSetup::Kind::active));
    touched(Field::reportSetup);
    saveQuietly();
}

QCoro::Task<void> ASCSession::syncPerformance(QString appId, bool force) {
    const Guard self(this);
    // The stored figures come first, so the sync merges into them; a worker reads them.
    if (!m_performance.contains(appId)) {
        // Loading also fills m_finance, which the age check further down looks at. Without this
        // step an app not yet in memory would sync on every start, however recent its stamp.
        co_await readPerformanceFile(appId);
        if (!self) {
            co_return;
        }
    }
    const std::shared_ptr<ASCClient> client = m_client;
    const std::shared_ptr<TrackedApp> app = findTrackedApp(appId);
    if (!client || !app || !app->ascConnected()) {
        co_return;
    }
    // The syncing state doubles as the lock against a second run for the same app. Nothing
    // suspends between this check and the insert below, so two calls cannot both pass. An exit
    // added after that insert must replace the state, or later syncs return here.
    const auto state = m_performanceState.constFind(appId);
    if (state != m_performanceState.cend() && state->kind == PerformanceState::Kind::syncing) {
        co_return;
    }
    // A recent stamp is not enough: without finance data in memory the sync runs anyway.
    if (!force && m_finance.contains(appId)) {
        const std::optional<QDateTime> synced = app->performanceSyncedAt();
        if (synced && secondsSince(*synced) < syncAgainSeconds) {
            co_return;
        }
    }
    const quint64 generation = m_generation;
    m_performanceState.insert(appId, PerformanceState::of(PerformanceState::Kind::syncing));
    touched(Field::performanceState);

    ReportSync::Outcome outcome;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        auto syncing = ReportSync::run(appId, client, m_reportCache);
        outcome = co_await std::move(syncing);
    } catch (const CancelledError&) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The generation is not checked yet, because even a run from an old connection has to take the
    // app out of syncing.
    if (!self) {
        co_return;
    }
    if (cancelled) {
        m_performanceState.insert(appId, PerformanceState::of(PerformanceState::Kind::idle));
        touched(Field::performanceState);
        co_return;
    }
    if (failure) {
        BatchGuard batch(*this);
        if (current(generation)) {
            m_performanceState.insert(appId, PerformanceState::failed(failureText(failure)));
            noteFailure(failure);
        } else {
            // The failure belongs to a key that is gone; it says nothing about the next one.
            m_performanceState.insert(appId, PerformanceState::of(PerformanceState::Kind::idle));
        }
        touched(Field::performanceState);
        co_return;
    }

    // Reading every cached file is the costly part, so it runs on a worker over plain values.
    auto rebuilding = QtConcurrent::run(workerPool(), rebuild, m_reportCache, appId);
    ASCSessionRebuilt rebuilt = co_await std::move(rebuilding);
    if (!self) {
        co_return;
    }
    if (!current(generation)) {
        // The files stay cached for the next connection; these figures came from a key that is
        // gone and are not recorded.
        m_performanceState.insert(appId, PerformanceState::of(PerformanceState::Kind::idle));
        touched(Field::performanceState);
        co_return;
    }

    // No reason returned means written. The figures go into memory below either way; only the
    // stamp depends on this.
    const bool written =
        !writePerformanceFile(appId, outcome.pending, rebuilt.metrics, rebuilt.finance);
    {
        BatchGuard batch(*this);
        // Goes through setPerformanceEntry so that changed rows raise the version and reports
        // built from the old ones stop matching.
        setPerformanceEntry(appId, rebuilt.metrics);
        m_finance.insert(appId, rebuilt.finance);
        touched(Field::finance);
        m_pendingReports.insert(appId, outcome.pending);
        touched(Field::pendingReports);
        // Figures that only memory holds are not synced: a start would read the old file, and
        // the stamp would keep it from syncing again for hours.
        const std::shared_ptr<TrackedApp> synced = written ? findTrackedApp(appId) : nullptr;
        if (synced) {
            synced->setPerformanceSyncedAt(Clock::current().now());
            saveQuietly();
        }
        // Files that could not be read do not discard the rest: the figures are already recorded
        // at this point. Three such files give a failed state whose text begins with 3.
        m_performanceState.insert(
            appId, outcome.failures.isEmpty()
                       ? PerformanceState::of(PerformanceState::Kind::idle)
                       : PerformanceState::failed(
                             QString::number(outcome.failures.size()) +
                             QStringLiteral(" report files could not be read. Vantora tries "
                                            "again on the next sync.")));
        touched(Field::performanceState);
    }
}

} // namespace vantora
