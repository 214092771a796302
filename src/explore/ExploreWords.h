#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// The word tests an exploration shares between its prompts, its mining and its rankings.
namespace ExploreWords {

// The most words in a phrase an exploration mines or ranks.
inline constexpr int kLongestPhrase = 3;

// A token of four characters or more that is no stop word.
bool isContentWord(const QString& token);

// The text's pieces between spaces, empty ones dropped.
QStringList spaceWords(const QString& text);

// The words of the text joined by single spaces, lower-cased (diacritics kept).
QString lowerPhrase(const QString& text);

// Whether any character of the text is numeric in the Unicode sense (digits, fractions, ...).
bool holdsNumber(const QString& text);

// Whether any of the texts begins with the prefix.
bool anyStartsWith(const QStringList& texts, QStringView prefix);

} // namespace ExploreWords

} // namespace vantora
