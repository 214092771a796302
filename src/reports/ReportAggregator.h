#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include "reports/DailyMetric.h"
#include "reports/ReportCache.h"
#include "reports/ReportSource.h"

namespace vantora {

// Turns the cached analytics report files of an app into data: one version of each day's rows
// per report, and the four performance reports summed into daily metric rows. Files are
// streamed a buffer at a time; only the sums are held.
namespace ReportAggregator {

// A report file's whole text, for texts already in memory.
struct File {
    // The report's name, exactly as App Store Connect names it.
    QString report;
    // Both read from the file's name.
    QString processingDate;
    QString access;
    QString text;

    bool operator==(const File& other) const = default;
};

// Where one cached file lies, as the cache's listing reports it.
struct Location {
    QString report;
    QString path;
    QString processingDate;
    QString access;
};

// The cached files of every report the program reads, report by report, each in name order.
QList<Location> locations(const ReportCache& cache, const QString& appId);

QList<ReportSource> sources(const QList<File>& files);
// A file that cannot be read or is empty (the marker of an instance without segments) yields
// nothing. Invalid UTF-8 reads as U+FFFD.
QList<ReportSource> sources(const QList<Location>& locations);

// The date column of a report: "Event Date" for the subscription event report, else "Date".
QString dateColumn(const QString& report);

// The daily metric rows of every performance report among the files, one per date, storefront
// and source, sorted by dailyMetricLess. Each day's rows come from the one version (latest
// processing date, then "ONGOING") of its report that holds that day; rows of files sharing a
// version all count; rows without a date count nowhere.
QList<DailyMetric> aggregate(const QList<ReportSource>& sources);
QList<DailyMetric> aggregate(const QList<File>& files);
QList<DailyMetric> aggregate(const QList<Location>& locations);

// A trimmed field read as a C-locale number truncated toward zero; 0 when unreadable or beyond
// the 64-bit range.
qint64 count(QByteArrayView field);

// A trimmed field read as a C-locale number; 0 when unreadable or not finite.
double amount(QByteArrayView field);

} // namespace ReportAggregator

} // namespace vantora
