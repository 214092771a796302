/*
 * Reads the key's hourly quota from a text of name and number pieces separated by semicolons.
 * Pieces that do not parse are skipped, and the result depends only on whether both wanted names
 * were found.
 */
#include "connect/ASCRateLimit.h"

#include <QHash>
#include <QStringList>

#include "platform/TextForms.h"

namespace vantora {

namespace {

// A whole decimal number with an optional sign that fits 64 bits; nothing else.
std::optional<qint64> wholeNumber(const QString& text) {
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // A sign alone, or an empty text, has no digits.
    if (text.size() == digitsFrom) {
        return std::nullopt;
    }
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        // Needed because toLongLong would also accept white space around the number.
        if (text[i] < u'0' || text[i] > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits alone do not ensure a fit: 9223372036854775808 is one too large and gives nothing.
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<ASCRateLimit> ASCRateLimit::parse(const QString& value) {
    QHash<QString, qint64> numbers;
    for (const QString& part : value.split(u';', Qt::SkipEmptyParts)) {
        // Pieces split at the first ':' that follows some text; further ':' stay in the number.
        qsizetype start = 0;
        // Leading colons are passed over, so "::a:1" reads as the name "a" with the number 1.
        while (start < part.size() && part[start] == u':') {
            ++start;
        }
        const qsizetype colon = part.indexOf(u':', start);
        if (colon < 0) {
            continue;
        }
        if (colon + 1 == part.size()) {
            continue;
        }
        const QString name = TextForms::trimSpacesAndTabs(part.mid(start, colon - start));
        const QString numberText = TextForms::trimSpacesAndTabs(part.mid(colon + 1));
        if (const std::optional<qint64> number = wholeNumber(numberText)) {
            // A repeated name keeps its last valid number.
            numbers.insert(name, *number);
        }
    }
    const QString limitName = QStringLiteral("user-hour-lim");
    const QString remainingName = QStringLiteral("user-hour-rem");
    if (!numbers.contains(limitName) || !numbers.contains(remainingName)) {
        return std::nullopt;
    }
    return ASCRateLimit{numbers.value(limitName), numbers.value(remainingName)};
}

} // namespace vantora
