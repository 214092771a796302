#include "plan/FirstSentence.h"

#include "platform/TextForms.h"

namespace vantora {

namespace {

// Every character that ends a line: line feed, vertical tab, form feed, carriage return, next
// line and the line and paragraph separators.
bool firstSentenceBreaksLine(QChar c) {
    return (c >= u'\n' && c <= u'\r') || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

} // namespace

QString firstSentence(const QString& text, qsizetype limit) {
    const QString trimmed = TextForms::trimWhitespaceAndNewlines(text);
    if (trimmed.isEmpty()) {
        return QString();
    }
    // The text starts with a visible character, so its first line is never empty.
    QString line = trimmed;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (firstSentenceBreaksLine(line[i])) {
            line.truncate(i);
            break;
        }
    }
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if ((c == u'.' || c == u'!' || c == u'?') && (i + 1 == line.size() || line[i + 1] == u' ')) {
            line.truncate(i + 1);
            break;
        }
    }
    line = TextForms::trimSpacesAndTabs(line);
    if (TextForms::graphemeCount(line) <= limit) {
        return line;
    }
    QString cut = TextForms::firstGraphemes(line, limit);
    const qsizetype space = cut.lastIndexOf(u' ');
    if (space >= 0) {
        cut.truncate(space);
    }
    return cut + QStringLiteral("…");
}

} // namespace vantora
