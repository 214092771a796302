#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vantora {

// One row of a report keyed by column name; a column that a short row does not reach is absent.
using ReportRecord = QHash<QString, QString>;

// A tab-separated report read into its column names and its rows, all values kept as text.
struct TabSeparatedText {
    QStringList header;
    // In file order; a row holds as many fields as its line, whatever the header's length.
    QList<QStringList> rows;

    bool operator==(const TabSeparatedText& other) const = default;
};

// Reads the first non-empty line as the header and every further non-empty line as a row.
// Lines end at LF, CR or CR LF; fields split at every tab and are trimmed of spaces and tabs;
// byte-order marks are removed from column names only. Nothing is quoted or escaped. Lines and
// fields are bounded as TabSeparatedReader bounds them.
TabSeparatedText parseTabSeparated(const QString& text);

// One record per row, in order: column i maps to field i while both exist, and a later column
// of the same name wins.
QList<ReportRecord> tabSeparatedRecords(const TabSeparatedText& table);

} // namespace vantora
