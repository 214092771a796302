#include "plan/FirstSentence.h"

#include "platform/TextForms.h"

namespace vantora {

QString firstSentence(const QString& text, qsizetype limit) {
    const QString trimmed = TextForms::trimWhitespaceAndNewlines(text);
    if (trimmed.isEmpty()) {
        return QString();
    }
    QString line = trimmed;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\n' || line[i] == u'\r') {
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
