/*
 * Stateless helpers that compare text exactly as given, case included; only lowerPhrase() changes
 * case.
 */
#include "explore/ExploreWords.h"

#include <algorithm>

#include "plan/TextRules.h"
#include "platform/TextForms.h"

namespace vantora::ExploreWords {

bool isContentWord(const QString& token) {
    // Graphemes count a letter and its combining accent once, so "thé" has three however it is
    // encoded and fails.
    return TextForms::graphemeCount(token) >= 4 && !TextRules::stopWords().contains(token);
}

QStringList spaceWords(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

QString lowerPhrase(const QString& text) {
    return TextForms::collapseWhitespace(text).toLower();
}

bool holdsNumber(const QString& text) {
    // Code points rather than UTF-16 units, so numerals stored as surrogate pairs are recognised
    // too.
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint codePoint) { return QChar::isNumber(char32_t(codePoint)); });
}

bool anyStartsWith(const QStringList& texts, QStringView prefix) {
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&](const QString& text) { return text.startsWith(prefix); });
}

} // namespace vantora::ExploreWords
