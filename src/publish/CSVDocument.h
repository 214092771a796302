#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "plan/KeywordRow.h"

namespace vantora {

class AnalysisRun;

// The keyword export as a file: comma-separated text stored as UTF-8 without a byte-order mark.
struct CSVDocument {
    QString text;

    // The export of a run: every judged search, best first.
    static CSVDocument ofRun(const AnalysisRun& run);
    // The file's bytes read as UTF-8, a broken sequence becoming the replacement character;
    // reading never fails, a missing file giving no text.
    static CSVDocument read(const QString& path);

    QByteArray bytes() const { return text.toUtf8(); }
    // Writes the file in one step; on failure, the reason as a sentence.
    std::optional<QString> write(const QString& path) const;
};

} // namespace vantora
