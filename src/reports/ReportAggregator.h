#pragma once

#include <QList>
#include <QString>

#include "reports/DailyMetric.h"
#include "reports/ReportCache.h"
#include "reports/TabSeparatedText.h"

namespace vantora {

// Turns the cached analytics report files of an app into data: one version of each day's rows
// per report, and the four performance reports summed into daily metric rows.
namespace ReportAggregator {

// One cached report file with its whole text.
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

// Reads the files in the given order; a file that cannot be read or is empty (the marker of an
// instance without segments) yields nothing. Invalid UTF-8 becomes U+FFFD.
QList<File> load(const QList<Location>& locations);

// The cached files of every report the program reads, report by report, each in name order.
QList<Location> locations(const ReportCache& cache, const QString& appId);

// The app's cached files, read as load(locations) reads them.
QList<File> load(const ReportCache& cache, const QString& appId);

// The date column of a report: "Event Date" for the subscription event report, else "Date".
QString dateColumn(const QString& report);

// The report's records with a non-empty date, each day's records taken from the one version
// (latest processing date, then "ONGOING") that holds that day; records of files sharing a
// version all count. The order carries no meaning.
QList<ReportRecord> rows(const QList<File>& files, const QString& report);

// The daily metric rows of every performance report among the files, one per date, storefront
// and source, sorted by dailyMetricLess.
QList<DailyMetric> aggregate(const QList<File>& files);

// A field read as a C-locale number truncated toward zero; 0 when absent, unreadable or beyond
// the 64-bit range.
qint64 count(const ReportRecord& record, const QString& column);

// A field read as a C-locale number; 0 when absent, unreadable or not finite.
double amount(const ReportRecord& record, const QString& column);

} // namespace ReportAggregator

} // namespace vantora
