/*
 * Sorts a run's keyword rows into CSV text and moves such text to and from disk as UTF-8.
 */
#include "publish/CSVDocument.h"

#include <algorithm>

#include <QStringDecoder>

#include "model/AnalysisRun.h"
#include "platform/FileWriting.h"
#include "platform/FiniteScore.h"
#include "publish/KeywordCSV.h"

namespace vantora {

CSVDocument CSVDocument::ofRun(const AnalysisRun& run) {
    QList<KeywordRow> rows = KeywordRow::rows(run);
    // Compares through finiteScore, as keywordCSV does for the score column; equal scores keep the
    // order KeywordRow::rows gave.
    std::stable_sort(rows.begin(), rows.end(), [](const KeywordRow& a, const KeywordRow& b) {
        return finiteScore(a.composite) > finiteScore(b.composite);
    });
    return {keywordCSV(rows, run.judge())};
}

CSVDocument CSVDocument::read(const QString& path) {
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes) {
        return {};
    }
    // Stateless, so a sequence cut off at the end counts as broken and is not held for more input.
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    return {decode(*bytes)};
}

std::optional<QString> CSVDocument::write(const QString& path) const {
    return writeFileAtomicallyOrReason(path, bytes());
}

} // namespace vantora
