#include "plan/NameKey.h"

#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora {

QString nameKey(const QString& text) {
    // Most searches have no tail; looking for its middle dot alone is much the quicker test.
    const qsizetype cut = text.contains(u'·') ? text.indexOf(u" · ") : -1;
    return TextForms::trimWhitespaceAndNewlines(cut < 0 ? text : text.first(cut)).toLower();
}

QStringList ownNameSearches(const QString& name, const QString& subtitle) {
    const TextRules::TitleParts parts = TextRules::splitTitle(name);
    QStringList searches;
    for (const QString& phrase : {parts.head, parts.tail, subtitle}) {
        const QString search = TextForms::trimWhitespaceAndNewlines(phrase).toLower();
        if (TextForms::graphemeCount(search) >= 3 && !searches.contains(search)) {
            searches.append(search);
        }
    }
    return searches;
}

} // namespace vantora
