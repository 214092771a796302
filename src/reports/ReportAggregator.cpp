#include "reports/ReportAggregator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QHash>
#include <QMap>
#include <QSet>

#include "platform/CNumber.h"
#include "platform/FileWriting.h"
#include "reports/ReportSync.h"

namespace vantora::ReportAggregator {

namespace {

const QString discoveryReport = QStringLiteral("App Store Discovery and Engagement Standard");
const QString downloadsReport = QStringLiteral("App Downloads Standard");
const QString purchasesReport = QStringLiteral("App Store Purchases Standard");
const QString eventReport = QStringLiteral("App Store Subscription Event Report Standard");

// Later processing dates win; on one date the ongoing delivery beats a snapshot.
QString versionKey(const File& file) {
    return file.processingDate +
           (file.access == u"ONGOING" ? QStringLiteral("#1") : QStringLiteral("#0"));
}

QString field(const ReportRecord& record, const QString& column) {
    return record.value(column);
}

void addRow(QHash<DailyMetric::Key, DailyMetric>& metrics, const QString& report,
            const QString& date, const ReportRecord& record) {
    const QString territory = field(record, QStringLiteral("Territory")).toLower();
    if (territory.isEmpty())
        return;
    const bool known = report == discoveryReport || report == downloadsReport ||
                       report == purchasesReport || report == eventReport;
    if (!known)
        return;
    const DailyMetric::Key key{date, territory, discoverySourceOfRecord(record)};
    auto found = metrics.find(key);
    if (found == metrics.end())
        found = metrics.insert(key, DailyMetric{key.date, key.territory, key.source});
    DailyMetric& metric = *found;

    if (report == discoveryReport) {
        const qint64 n = count(record, QStringLiteral("Unique Counts"));
        const QString event = field(record, QStringLiteral("Event"));
        if (event == u"Impression")
            metric.impressions += n;
        else if (event == u"Page view")
            metric.pageViews += n;
    } else if (report == downloadsReport) {
        const qint64 n = count(record, QStringLiteral("Counts"));
        const QString type = field(record, QStringLiteral("Download Type"));
        if (type == u"First-time download")
            metric.firstDownloads += n;
        else if (type == u"Redownload")
            metric.redownloads += n;
    } else if (report == purchasesReport) {
        const double proceeds = amount(record, QStringLiteral("Proceeds in USD"));
        const qint64 payers = count(record, QStringLiteral("Paying Users"));
        metric.proceeds += proceeds;
        metric.purchases += count(record, QStringLiteral("Purchases"));
        metric.payers += payers;
        if (!field(record, QStringLiteral("App Download Date")).isEmpty()) {
            metric.newPayers += payers;
            metric.newProceeds += proceeds;
        }
    } else {
        const qint64 n = count(record, QStringLiteral("Counts"));
        const QString group = field(record, QStringLiteral("Event Group"));
        if (group == u"Offer start")
            metric.trialStarts += n;
        else if (group == u"Paid subscription from offer")
            metric.trialConversions += n;
        else if (group == u"Paid subscription start")
            metric.paidStarts += n;
    }
}

} // namespace

QList<File> load(const QList<Location>& locations) {
    QList<File> files;
    for (const Location& location : locations) {
        const std::optional<QByteArray> bytes = readWholeFile(location.path);
        if (!bytes || bytes->isEmpty())
            continue;
        files.append(File{location.report, location.processingDate, location.access,
                          QString::fromUtf8(*bytes)});
    }
    return files;
}

QList<Location> locations(const ReportCache& cache, const QString& appId) {
    QList<Location> found;
    for (const QString& report : ReportSync::reportNames()) {
        for (const ReportCache::CachedFile& file : cache.files(appId, report)) {
            found.append(Location{report, file.path, file.processingDate, file.access});
        }
    }
    return found;
}

QList<File> load(const ReportCache& cache, const QString& appId) {
    return load(locations(cache, appId));
}

QString dateColumn(const QString& report) {
    return report == eventReport ? QStringLiteral("Event Date") : QStringLiteral("Date");
}

QList<ReportRecord> rows(const QList<File>& files, const QString& report) {
    const QString column = dateColumn(report);
    // Records of each version, joined in file order; versions in key order.
    QMap<QString, QList<ReportRecord>> versions;
    for (const File& file : files) {
        if (file.report != report)
            continue;
        QList<ReportRecord>& records = versions[versionKey(file)];
        for (ReportRecord& record : tabSeparatedRecords(parseTabSeparated(file.text))) {
            if (!record.isEmpty())
                records.append(std::move(record));
        }
    }

    // Keys ascend, so the last version seen holding a day is the winning one.
    QHash<QString, QString> winner;
    for (auto version = versions.cbegin(); version != versions.cend(); ++version) {
        for (const ReportRecord& record : version.value()) {
            const QString date = field(record, column);
            if (!date.isEmpty())
                winner.insert(date, version.key());
        }
    }

    QList<ReportRecord> result;
    for (auto version = versions.cbegin(); version != versions.cend(); ++version) {
        for (const ReportRecord& record : version.value()) {
            const QString date = field(record, column);
            if (!date.isEmpty() && winner.value(date) == version.key())
                result.append(record);
        }
    }
    return result;
}

QList<DailyMetric> aggregate(const QList<File>& files) {
    QStringList reports;
    for (const File& file : files) {
        if (!reports.contains(file.report))
            reports.append(file.report);
    }
    QHash<DailyMetric::Key, DailyMetric> metrics;
    for (const QString& report : reports) {
        const QString column = dateColumn(report);
        for (const ReportRecord& record : rows(files, report))
            addRow(metrics, report, field(record, column), record);
    }
    QList<DailyMetric> sorted = metrics.values();
    std::sort(sorted.begin(), sorted.end(), dailyMetricLess);
    return sorted;
}

qint64 count(const ReportRecord& record, const QString& column) {
    const std::optional<double> number = CNumber::parse(field(record, column));
    return number ? CNumber::truncated(*number).value_or(0) : 0;
}

double amount(const ReportRecord& record, const QString& column) {
    const std::optional<double> number = CNumber::parse(field(record, column));
    // An infinite or NaN amount would poison every sum and could not be stored as JSON.
    return number && std::isfinite(*number) ? *number : 0.0;
}

} // namespace vantora::ReportAggregator
