#include "reports/TabSeparatedText.h"

#include <algorithm>

#include "platform/TextForms.h"

namespace vantora {

namespace {

// The non-empty lines; CR LF counts as one line end, so it never yields an empty line between.
QList<QStringView> nonEmptyLines(const QString& text) {
    QList<QStringView> lines;
    const QStringView view(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= view.size(); ++i) {
        const bool atEnd = i == view.size();
        if (!atEnd && view[i] != u'\n' && view[i] != u'\r')
            continue;
        if (i > start)
            lines.append(view.sliced(start, i - start));
        if (!atEnd && view[i] == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

QStringList trimmedFields(QStringView line) {
    QStringList fields;
    for (const QStringView field : line.split(u'\t'))
        fields.append(TextForms::trimSpacesAndTabs(field.toString()));
    return fields;
}

} // namespace

TabSeparatedText parseTabSeparated(const QString& text) {
    const QList<QStringView> lines = nonEmptyLines(text);
    TabSeparatedText table;
    if (lines.isEmpty())
        return table;
    table.header = trimmedFields(lines.first());
    for (QString& name : table.header)
        name.remove(QChar(0xFEFF));
    for (qsizetype i = 1; i < lines.size(); ++i)
        table.rows.append(trimmedFields(lines[i]));
    return table;
}

QList<ReportRecord> tabSeparatedRecords(const TabSeparatedText& table) {
    QList<ReportRecord> records;
    records.reserve(table.rows.size());
    for (const QStringList& row : table.rows) {
        ReportRecord record;
        const qsizetype width = std::min(table.header.size(), row.size());
        for (qsizetype i = 0; i < width; ++i)
            record.insert(table.header[i], row[i]);
        records.append(record);
    }
    return records;
}

} // namespace vantora
