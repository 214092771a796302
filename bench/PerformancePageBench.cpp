// Times what the Performance page needs for an app with three years of daily reports in 40
// storefronts and four sources (175,200 rows): reading its figures file, building the period's
// report (which the session does on a worker) and working out the page's cards, charts and table
// from it. Goals: the figures file read from disk within 250 ms at a peak of at most 150 MiB for
// the whole reading process, and report and page data within 50 ms for any period, so a change
// of period never waits long and never holds the interface thread.
#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "model/Storefront.h"
#include "platform/DayString.h"
#include "platform/FileWriting.h"
#include "reports/PerformanceFile.h"
#include "reports/PerformanceReport.h"
#include "ui/performance/PerformancePageData.h"

namespace {

using namespace vantora;

constexpr int kDays = 3 * 365;
constexpr int kStorefronts = 40;

QList<DailyMetric> benchMetrics() {
    QList<DailyMetric> rows;
    const qint64 first = *dayNumber(QStringView(u"2022-04-01"));
    QStringList codes;
    for (const Storefront& storefront : storefrontTable()) {
        if (codes.size() < kStorefronts) {
            codes.append(storefront.code());
        }
    }
    const DiscoverySource sources[] = {DiscoverySource::search, DiscoverySource::browse,
                                       DiscoverySource::appReferrer, DiscoverySource::other};
    quint64 state = 7;
    const auto next = [&state](int below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return qint64((state >> 33) % quint64(below));
    };
    for (int day = 0; day < kDays; ++day) {
        const QString date = dayString(first + day);
        for (const QString& code : codes) {
            for (DiscoverySource source : sources) {
                DailyMetric row;
                row.date = date;
                row.territory = code;
                row.source = source;
                row.impressions = next(4000);
                row.pageViews = row.impressions / 5;
                row.firstDownloads = next(120);
                row.redownloads = next(20);
                row.proceeds = double(next(5000)) / 100.0;
                row.purchases = next(10);
                row.trialStarts = next(5);
                row.trialConversions = next(3);
                rows.append(row);
            }
        }
    }
    std::sort(rows.begin(), rows.end(), dailyMetricLess);
    return rows;
}

// The resident peak of this process so far, in bytes.
qint64 peakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

// The reading as the program does it on opening an app, alone in a process so that its peak is
// the reading's own: prints the rows read and the process's peak in bytes.
int readOnly(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const qsizetype rows = PerformanceFile::fromJson(file.readAll()).metrics.size();
    std::printf("%lld %lld\n", qlonglong(rows), qlonglong(peakResidentBytes()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArrayView(argv[1]) == "--read") {
        return readOnly(QString::fromLocal8Bit(argv[2]));
    }
    PerformanceFile file;
    file.builtAt = QDateTime::currentDateTimeUtc();
    file.metrics = benchMetrics();
    const QByteArray json = file.toJson();
    std::printf("PerformancePageBench: %d days x %d storefronts, %lld rows, file %.1f MiB\n", kDays,
                kStorefronts, qlonglong(file.metrics.size()), bench::mebibytes(json.size()));

    QTemporaryDir folder;
    const QString path = folder.filePath(PerformanceFile::fileName());
    if (!folder.isValid() || !writeFileAtomically(path, json)) {
        return 1;
    }
    QList<DailyMetric> metrics;
    const double read = bench::bestSeconds(5, [&] {
        QFile stored(path);
        metrics = stored.open(QIODevice::ReadOnly) ? PerformanceFile::fromJson(stored.readAll()).metrics
                                                   : QList<DailyMetric>();
    });
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
    reader.waitForFinished(-1);
    const QList<QByteArray> readerOutput = reader.readAllStandardOutput().trimmed().split(' ');
    const qint64 peak = readerOutput.value(1).toLongLong();
    const bool same = metrics == file.metrics && readerOutput.value(0).toLongLong() == metrics.size();
    std::printf("  read figures file            %8.1f ms (goal <= 250 ms) %s, rows %s\n", read * 1000,
                read <= 0.25 ? "met" : "MISSED", same ? "identical" : "DIFFERENT");
    std::printf("  reading process peak         %8.1f MiB (goal <= 150 MiB) %s\n",
                bench::mebibytes(peak), peak > 0 && peak <= (qint64(150) << 20) ? "met" : "MISSED");

    for (PerformancePeriod period : allPerformancePeriods) {
        std::optional<PerformanceReport> report;
        const double build = bench::bestSeconds(5, [&] { report = PerformanceReport::build(metrics, period); });
        PerformancePageData one;
        PerformancePageData all;
        const double page = bench::bestSeconds(5, [&] {
            one = PerformancePageData::build(*report, PerformanceScope::storefront, QStringLiteral("us"));
            all = PerformancePageData::build(*report, PerformanceScope::all, QStringLiteral("us"));
        });
        const double total = (build + page) * 1000;
        std::printf("  %3d days: report %7.1f ms + page data %5.2f ms = %7.1f ms (goal <= 50 ms) %s,"
                    " %lld table rows\n",
                    periodDays(period), build * 1000, page * 1000, total,
                    total <= 50 ? "met" : "MISSED", qlonglong(one.rows.size()));
    }
    return same ? 0 : 1;
}
