/*
 * Compares what App Store Connect lists with what the cache holds, then downloads the difference.
 * run() walks requests, reports and instances in turn, collects a Job for each instance
 * hasInstance() does not find, and passes the jobs to download() through concurrentMap. A listing
 * error ends the whole run, while a job's error becomes a line in the outcome. Nothing is recorded
 * besides the cached files, so a failed job is picked up again by a later run that still finds its
 * instance listed.
 */
#include "reports/ReportSync.h"

#include <QFile>

#include "connect/ASCClient.h"
#include "platform/Error.h"
#include "platform/FailureText.h"
#include "platform/HttpClient.h"
#include "platform/ConcurrentMap.h"

namespace vantora::ReportSync {

namespace {

constexpr int maxConcurrentDownloads = 4;

// The cache location of one of the job's files; a name App Store Connect made unusable as a
// file name fails the job rather than reach outside its folder.
QString location(const ReportCache& cache, const QString& appId, const Job& job,
                 const QString& suffix) {
    // Gives "2024-05-01_ONGOING_abc_0.tsv" for suffix "0.tsv". ReportCache::files() reads the
    // first two pieces back, and hasInstance() looks for the id between underscores, so the order
    // and the separators must stay in step with both.
    const QString name = job.instance.processingDate + QLatin1Char('_') + job.access +
                         QLatin1Char('_') + job.instance.id + QLatin1Char('_') + suffix;
    const std::optional<QString> path = cache.fileLocation(appId, job.report, name);
    if (!path) {
        throw Error(QStringLiteral("A report from Apple has a name that cannot be saved."));
    }
    return *path;
}

} // namespace

const QStringList& reportNames() {
    static const QStringList names{
        QStringLiteral("App Store Discovery and Engagement Standard"),
        QStringLiteral("App Downloads Standard"),
        QStringLiteral("App Store Purchases Standard"),
        QStringLiteral("App Store Subscription Event Report Standard"),
        QStringLiteral("App Store Subscription State Report Standard"),
    };
    return names;
}

QCoro::Task<Outcome> run(QString appId, std::shared_ptr<ASCClient> client, ReportCache cache,
                         std::shared_ptr<HttpClient> session, CancellationToken cancel) {
    if (!session) {
        session = std::make_shared<HttpClient>();
    }
    // Segment addresses come from App Store Connect; they may be local only when it is.
    session->allowPlainHttpToLoopbackFor(client->baseURL());
    Outcome outcome;
    QList<Job> jobs;
    const QList<ASCReportRequest> requests =
        co_await ASCReportsService::requests(appId, client, cancel);
    for (const ASCReportRequest& request : requests) {
        if (request.stopped) {
            continue;
        }
        const QList<ASCReportsService::ReportInfo> reports =
            co_await ASCReportsService::reports(request.id, client, cancel);
        for (const ASCReportsService::ReportInfo& report : reports) {
            // Matched by exact name, so a report missing from reportNames() is skipped before its
            // instances are even asked for.
            if (!reportNames().contains(report.name)) {
                continue;
            }
            const QList<ASCReportsService::Instance> instances =
                co_await ASCReportsService::instances(report.id, client, cancel);
            if (instances.isEmpty()) {
                // Only an ongoing request is reported as pending; another kind without instances
                // is passed over silently.
                if (request.accessType == u"ONGOING") {
                    outcome.pending.append(report.name);
                }
                continue;
            }
            for (const ASCReportsService::Instance& instance : instances) {
                if (!cache.hasInstance(appId, report.name, instance.id)) {
                    jobs.append(Job{report.name, request.accessType, instance});
                }
            }
        }
    }

    // Built apart from the co_await: GCC 12 mishandles temporaries inside one.
    const std::function downloadOne = [client, cache, appId, session, cancel](Job job) {
        return download(std::move(job), client, cache, appId, session, cancel);
    };
    auto pending = concurrentMap(jobs, maxConcurrentDownloads, {}, downloadOne);
    const auto results = co_await std::move(pending);
    // Comes before the results are read, so that a cancelled run throws instead of returning its
    // interrupted jobs as failures.
    cancel.throwIfCancelled();
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        // Results are matched to jobs by index, so the job list must not change after it is handed
        // to concurrentMap.
        if (!results[i].isSuccess()) {
            outcome.failures.append(jobs[i].report + QLatin1Char(' ') +
                                    jobs[i].instance.processingDate + QStringLiteral(": ") +
                                    failureText(results[i].error()));
        }
    }
    co_return outcome;
}

QCoro::Task<void> download(Job job, std::shared_ptr<ASCClient> client, ReportCache cache,
                           QString appId, std::shared_ptr<HttpClient> session,
                           CancellationToken cancel) {
    const QList<ASCReportsService::Segment> segments =
        co_await ASCReportsService::segments(job.instance.id, client, cancel);
    if (segments.isEmpty()) {
        // The empty file carries the instance id in its name, which makes hasInstance() true and
        // keeps an instance without segments from being asked for again.
        ReportCache::write(QByteArray(), location(cache, appId, job, QStringLiteral("none.tsv")));
        co_return;
    }
    // Segments go to partial files first and take their names only once all are in, so an
    // instance cut off half way is neither read nor taken for cached.
    QStringList paths;
    // All names are built before the first fetch, so an unusable one fails the job while there is
    // nothing to clean up.
    for (qsizetype n = 0; n < segments.size(); ++n) {
        paths.append(location(cache, appId, job, QString::number(n) + QStringLiteral(".tsv")));
    }
    try {
        for (qsizetype n = 0; n < segments.size(); ++n) {
            auto fetching = ASCReportsService::fetch(segments[n], session, cancel);
            const QByteArray body = co_await std::move(fetching);
            ReportCache::write(ReportCache::partialPath(paths[n]),
                               [&](const ByteWriter& write) {
                                   ASCReportsService::unpack(body, write);
                               });
        }
        // A second loop, so no file takes its final name until every segment is unpacked. If the
        // program stops between two moves, the remaining partial file still makes hasInstance()
        // answer false.
        for (qsizetype n = 0; n < segments.size(); ++n) {
            ReportCache::complete(ReportCache::partialPath(paths[n]), paths[n]);
        }
    } catch (...) {
        // Both names are tried for each segment, because a failure during the moves leaves some
        // files finished and others partial. Removing a file that does not exist merely returns
        // false.
        for (const QString& path : std::as_const(paths)) {
            QFile::remove(ReportCache::partialPath(path));
            QFile::remove(path);
        }
        throw;
    }
}

} // namespace vantora::ReportSync
