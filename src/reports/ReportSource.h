#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace vantora {

// One report file to read: which report and delivery it belongs to, and where its bytes are,
// on disk or (for small texts) in memory.
struct ReportSource {
    // The report's name, exactly as App Store Connect names it.
    QString report;
    QString processingDate;
    QString access;
    // Read from disk when `bytes` is null.
    QString path;
    QByteArray bytes;

    // Later processing dates sort later; on one date the ongoing delivery beats a snapshot.
    QString versionKey() const;
    // The opened bytes; none when the file cannot be opened.
    std::unique_ptr<QIODevice> open() const;
};

// Called once per file of the report with its column names; returns how many leading fields
// each row must be split into, or 0 to pass over the file.
using ReportHeaderReader = std::function<qsizetype(const QStringList& header,
                                                   const ReportSource& source)>;
// Called for each row with its first fields, untrimmed; `count` tells how many the line had,
// up to the number asked for.
using ReportRowReader = std::function<void(const QByteArrayView* fields, qsizetype count)>;

// Streams every file of the report among the sources one row at a time: the latest version
// first, files of one version in their given order. A file that cannot be opened or is empty is
// passed over; one that fails part way counts as far as it was read.
void readReport(const QList<ReportSource>& sources, const QString& report,
                const ReportHeaderReader& header, const ReportRowReader& row);

} // namespace vantora
