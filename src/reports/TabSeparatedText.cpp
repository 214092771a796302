/*
 * Turns report text into a table of trimmed strings, then on request into records keyed by column
 * name.
 */
#include "reports/TabSeparatedText.h"

#include <algorithm>

#include <QBuffer>

#include "reports/TabSeparatedReader.h"

namespace vantora {

TabSeparatedText parseTabSeparated(const QString& text) {
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TabSeparatedReader reader(buffer);
    TabSeparatedText table;
    QByteArrayView line;
    if (!reader.next(line)) {
        // Text without a usable line gives an empty header and no rows.
        return table;
    }
    table.header = TabSeparatedReader::header(line);
    // One array serves every line. Its views point into the reader's buffer, so each field must
    // become a QString before the next call to next().
    QList<QByteArrayView> fields(TabSeparatedReader::mostFields);
    while (reader.next(line)) {
        const qsizetype count =
            TabSeparatedReader::split(line, fields.data(), TabSeparatedReader::mostFields);
        QStringList row;
        row.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            row.append(TabSeparatedReader::text(TabSeparatedReader::trimmed(fields[i])));
        }
        table.rows.append(row);
    }
    return table;
}

QList<ReportRecord> tabSeparatedRecords(const TabSeparatedText& table) {
    QList<ReportRecord> records;
    records.reserve(table.rows.size());
    for (const QStringList& row : table.rows) {
        ReportRecord record;
        const qsizetype width = std::min(table.header.size(), row.size());
        for (qsizetype i = 0; i < width; ++i) {
            // insert replaces an earlier value: header a, b, a with row 1, 2, 3 gives a=3, b=2.
            record.insert(table.header[i], row[i]);
        }
        records.append(record);
    }
    return records;
}

} // namespace vantora
