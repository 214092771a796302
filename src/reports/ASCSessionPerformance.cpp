/*
 * Holds each app's daily figures in memory, mirrors them in one file per app, and builds reports
 * from them. Rows enter memory through setPerformance, which raises the app's version number when
 * they differ from the old ones. A built report is stored with the version it was made from, so a
 * lookup can tell whether it still fits the rows without comparing them. Disk reads give way to
 * figures already in memory, and slow reading and building run on the worker pool with results
 * applied back in the session.
 */
#include "reports/ASCSession.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "platform/ScopeExit.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileWriting.h"
#include "platform/OwnFileSaves.h"
#include "platform/WorkerPool.h"
#include "reports/PerformanceFile.h"

namespace vantora {

// An app id of 42 and a period with enum value 2 give the key 42|2, so each period of an app is
// cached separately.
QString ASCSession::reportKey(const QString& appId, PerformancePeriod period) {
    return appId + QStringLiteral("|") + QString::number(static_cast<int>(period));
}

// The id becomes a folder name under the cache root, so one that is not a plain path component
// gets no path. The readers and the writer then return without touching the disk.
std::optional<QString> ASCSession::performanceFileURL(const QString& appId) const {
    if (!isSafePathComponent(appId)) {
        return std::nullopt;
    }
    return QDir(m_reportCache.root()).filePath(appId + QStringLiteral("/") +
                                               PerformanceFile::fileName());
}

// The comparison must run before assign, which replaces the old map it reads. With an app at
// version 3, equal rows leave it at 3 and its built reports stay valid; one changed row makes it
// 4, and reports stored under 3 no longer match.
void ASCSession::setPerformance(QMap<QString, QList<DailyMetric>> performance) {
    BatchGuard batch(*this);
    bool versionMoved = false;
    for (auto entry = performance.cbegin(); entry != performance.cend(); ++entry) {
        const auto old = m_performance.constFind(entry.key());
        if (old == m_performance.cend() || *old != entry.value()) {
            m_performanceVersion[entry.key()] += 1;
            versionMoved = true;
        }
    }
    if (versionMoved) {
        touched(Field::performanceVersion);
    }
    assign(Field::performance, m_performance, std::move(performance));
}

void ASCSession::setPerformanceEntry(const QString& appId, QList<DailyMetric> metrics) {
    QMap<QString, QList<DailyMetric>> performance = m_performance;
    performance.insert(appId, std::move(metrics));
    setPerformance(std::move(performance));
}

// Reads on the calling thread, whereas readPerformanceFile uses a worker. Both leave memory as it
// was when the file is missing or cannot be decoded.
void ASCSession::loadPerformanceFile(const QString& appId) {
    if (m_performance.contains(appId)) {
        return;
    }
    const std::optional<QString> path = performanceFileURL(appId);
    if (!path) {
        return;
    }
    const std::optional<QByteArray> bytes = readWholeFile(*path);
    if (!bytes) {
        return;
    }
    PerformanceFile file;
    try {
        file = PerformanceFile::fromJson(*bytes);
    } catch (const Error&) {
        // An undecodable file is left in place; the next sync moves it aside before writing.
        return;
    }
    applyPerformanceFile(appId, file);
}

QCoro::Task<void> ASCSession::readPerformanceFile(QString appId) {
    if (m_performance.contains(appId)) {
        co_return;
    }
    // Callers asking for the same app while a read is running await the same future, so the file
    // is read once. Without an entry, value gives an empty future, which is replaced below before
    // it is awaited.
    QFuture<std::optional<PerformanceFile>> reading = m_readingPerformance.value(appId);
    if (!m_readingPerformance.contains(appId)) {
        const std::optional<QString> path = performanceFileURL(appId);
        if (!path) {
            co_return;
        }
        reading = QtConcurrent::run(
            workerPool(),
            [](const QString& file) -> std::optional<PerformanceFile> {
                const std::optional<QByteArray> bytes = readWholeFile(file);
                if (!bytes) {
                    return std::nullopt;
                }
                try {
                    return PerformanceFile::fromJson(*bytes);
                } catch (const Error&) {
                    // Left in place, as the reading on the spot leaves it.
                    return std::nullopt;
                }
            },
            *path);
        m_readingPerformance.insert(appId, reading);
    }
    const Guard self(this);
    const std::optional<PerformanceFile> file = co_await reading;
    if (!self) {
        co_return;
    }
    // The first waiter to resume clears the entry and applies the file; a later one then finds the
    // app in memory and changes nothing.
    m_readingPerformance.remove(appId);
    // Figures that reached memory meanwhile (a sync, another reader) stand.
    if (file && !m_performance.contains(appId)) {
        applyPerformanceFile(appId, *file);
    }
}

void ASCSession::applyPerformanceFile(const QString& appId, const PerformanceFile& file) {
    BatchGuard batch(*this);
    setPerformanceEntry(appId, file.metrics);
    if (file.finance) {
        m_finance.insert(appId, *file.finance);
        // A file without finance data also removes the finance held in memory, so metrics and
        // finance come from the same file. An app left without finance is not held back by the age
        // check in syncPerformance.
        touched(Field::finance);
    } else if (m_finance.remove(appId) > 0) {
        touched(Field::finance);
    }
    m_pendingReports.insert(appId, file.pending);
    touched(Field::pendingReports);
}

// A returned text is the reason a step failed; no value means no failure was reported.
// syncPerformance relies on this to decide whether the app may be stamped as synced.
std::optional<QString> ASCSession::writePerformanceFile(const QString& appId,
                                                        const QStringList& pending,
                                                        const QList<DailyMetric>& metrics,
                                                        const FinanceData& finance) {
    const std::optional<QString> path = performanceFileURL(appId);
    if (!path) {
        return std::nullopt;
    }
    // The old file is parsed only to learn whether it can be read; its content is not merged. A
    // file that exists but yields no bytes counts as unreadable too. If moving it aside fails, the
    // method returns before writing, so the old file stays in place.
    if (QFileInfo::exists(*path)) {
        const std::optional<QByteArray> old = readWholeFile(*path);
        bool readable = false;
        if (old) {
            try {
                PerformanceFile::fromJson(*old);
                readable = true;
            } catch (const Error&) {
                // Unreadable: kept aside below, never overwritten.
            }
        }
        if (!readable) {
            if (std::optional<QString> reason = OwnFileSaves::setAsideUnreadable(*path)) {
                return reason;
            }
        }
    }
    const PerformanceFile file{Clock::current().now(), pending, metrics, finance};
    // A failed write leaves the old file and reaches the window through OwnFileSaves; the
    // figures in memory are current either way and the next sync writes them.
    return OwnFileSaves::write(*path, file.toJson());
}

// Does nothing without metrics, while the same key is being built, or when the stored build has
// the current version. The version is read before the wait so that it describes the rows handed to
// the worker.
QCoro::Task<void> ASCSession::buildReports(QString appId, PerformancePeriod period) {
    const QString key = reportKey(appId, period);
    const qint64 version = m_performanceVersion.value(appId, 0);
    const auto metrics = m_performance.constFind(appId);
    if (metrics == m_performance.cend()) {
        co_return;
    }
    const auto built = m_builtReports.constFind(key);
    if ((built != m_builtReports.cend() && built->version == version) ||
        m_buildingReports.contains(key)) {
        co_return;
    }
    const Guard self(this);
    m_buildingReports.insert(key);
    touched(Field::buildingReports);
    const ScopeExit done([self, key] {
        if (self) {
            self->m_buildingReports.remove(key);
            self->touched(Field::buildingReports);
        }
    });

    // The build scans every row, so it runs on a worker over a copy of the metrics.
    auto building = QtConcurrent::run(
        workerPool(),
        [](QList<DailyMetric> rows, PerformancePeriod chosen) {
            return PerformanceReport::build(rows, chosen);
        },
        *metrics, period);
    std::optional<PerformanceReport> report = co_await std::move(building);
    if (!self) {
        co_return;
    }

    BatchGuard batch(*this);
    // Rows may have changed during the build. If it began at version 4 and a sync has made it 5,
    // the result is dropped and a later call builds anew. An empty result is stored as well, which
    // keeps the same rows from being scanned again.
    if (m_performanceVersion.value(appId, 0) == version) {
        m_builtReports.insert(key, BuiltReport{version, report});
        touched(Field::builtReports);
        if (report) {
            // Kept per app rather than per period, and not cleared when rows change, so lastReport
            // can return a report for another period or for older figures.
            m_lastReport.insert(appId, *report);
            touched(Field::lastReport);
        }
    }
}

// Never builds. An empty answer means either that nothing was built for the current version or
// that the build itself gave no report.
std::optional<PerformanceReport> ASCSession::cachedReport(const QString& appId,
                                                          PerformancePeriod period) const {
    const auto built = m_builtReports.constFind(reportKey(appId, period));
    if (built != m_builtReports.cend() && built->version == m_performanceVersion.value(appId, 0)) {
        return built->report;
    }
    return std::nullopt;
}

// Builds on the calling thread when the cache has no match, and does not store the result, so
// repeated calls repeat the scan until buildReports has filled the cache.
std::optional<PerformanceReport> ASCSession::performanceReport(const QString& appId,
                                                               PerformancePeriod period) const {
    const auto built = m_builtReports.constFind(reportKey(appId, period));
    if (built != m_builtReports.cend() && built->version == m_performanceVersion.value(appId, 0)) {
        return built->report;
    }
    const auto metrics = m_performance.constFind(appId);
    if (metrics == m_performance.cend()) {
        return std::nullopt;
    }
    return PerformanceReport::build(*metrics, period);
}

std::optional<PerformanceReport> ASCSession::lastReport(const QString& appId) const {
    const auto found = m_lastReport.constFind(appId);
    if (found == m_lastReport.cend()) {
        return std::nullopt;
    }
    return *found;
}

// Built anew on each call from the finance data in memory; nothing is returned until a file or a
// sync has supplied some.
std::optional<FinanceReport> ASCSession::financeReport(const QString& appId,
                                                       PerformancePeriod period) const {
    const auto found = m_finance.constFind(appId);
    if (found == m_finance.cend()) {
        return std::nullopt;
    }
    return FinanceReport::build(*found, period);
}

} // namespace vantora
