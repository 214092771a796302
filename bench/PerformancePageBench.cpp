// Times what the Performance page needs for an app with three years of daily reports in 40
// storefronts: reading its figures file, building the period's report (which the session does
// on a worker) and working out the page's cards, charts and table from it. Goal: report and
// page data within 50 ms for any period, so a change of period never waits long and never
// holds the interface thread.
#include <cstdio>

#include <QCoreApplication>

#include "BenchSupport.h"
#include "model/Storefront.h"
#include "platform/DayString.h"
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PerformanceFile file;
    file.builtAt = QDateTime::currentDateTimeUtc();
    file.metrics = benchMetrics();
    const QByteArray json = file.toJson();
    std::printf("PerformancePageBench: %d days x %d storefronts, %lld rows, file %.1f MiB\n", kDays,
                kStorefronts, qlonglong(file.metrics.size()), bench::mebibytes(json.size()));

    QList<DailyMetric> metrics;
    const double read = bench::bestSeconds(3, [&] { metrics = PerformanceFile::fromJson(json).metrics; });
    std::printf("  read figures file            %8.1f ms (done once per app and run)\n", read * 1000);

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
    return 0;
}
