#include "publish/KeywordCSV.h"

#include <QStringList>

#include "platform/CNumber.h"
#include "platform/FiniteScore.h"

namespace vantora {

namespace {

QString fixed(double value, int decimals) {
    return CNumber::fixed(finiteScore(value), decimals);
}

// Quoted when a comma, a double quote or a line break (CR alone included) would otherwise end
// the cell or the row for some reader.
QString quoted(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString escaped = text;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// A text from outside that a spreadsheet would read as a formula gets a leading apostrophe, so
// that it is shown, never evaluated.
QString textCell(const QString& text) {
    static constexpr QStringView formulaStarts = u"=+-@\t\r";
    if (!text.isEmpty() && formulaStarts.contains(text.front())) {
        return quoted(u'\'' + text);
    }
    return quoted(text);
}

} // namespace

QString keywordCSV(const QList<KeywordRow>& rows, const QString& judge) {
    QStringList lines{QStringLiteral("keyword,score,intent,serp_fit,realism,kind,kind_confidence,"
                                     "placement,selected,source,judge")};
    const QString judgeField = textCell(judge);
    for (const KeywordRow& row : rows) {
        lines.append(QStringList{
            textCell(row.text),
            fixed(row.composite, 1),
            fixed(row.intent, 3),
            row.serpFit ? fixed(*row.serpFit, 3) : QString(),
            fixed(row.realism, 2),
            textCell(row.kind),
            fixed(row.kindConfidence, 2),
            textCell(row.placement),
            row.selected ? QStringLiteral("yes") : QStringLiteral("no"),
            textCell(row.source),
            judgeField,
        }
                         .join(u','));
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace vantora
