#include "publish/KeywordCSV.h"

#include <charconv>

#include <QStringList>

#include "platform/FiniteScore.h"

namespace vantora {

namespace {

QString fixed(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, finiteScore(value),
                                      std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString quoted(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString escaped = text;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

} // namespace

QString keywordCSV(const QList<KeywordRow>& rows, const QString& judge) {
    QStringList lines{QStringLiteral("keyword,score,intent,serp_fit,realism,kind,kind_confidence,"
                                     "placement,selected,source,judge")};
    const QString judgeField = quoted(judge);
    for (const KeywordRow& row : rows) {
        lines.append(QStringList{
            quoted(row.text),
            fixed(row.composite, 1),
            fixed(row.intent, 3),
            row.serpFit ? fixed(*row.serpFit, 3) : QString(),
            fixed(row.realism, 2),
            row.kind,
            fixed(row.kindConfidence, 2),
            quoted(row.placement),
            row.selected ? QStringLiteral("yes") : QStringLiteral("no"),
            quoted(row.source),
            judgeField,
        }
                         .join(u','));
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace vantora
