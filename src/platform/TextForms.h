#pragma once

#include <optional>

#include <QString>
#include <QStringView>

namespace vantora {

// The program's named text forms. Each rule that measures, folds, trims or orders text picks one
// of these by name, so that two rules that look alike never drift into one another.
namespace TextForms {

// Number of user-perceived characters (extended grapheme clusters).
qsizetype graphemeCount(const QString& text);

// The first `count` user-perceived characters; the whole text when it is no longer, so a cut
// never splits a character made of several code points.
QString firstGraphemes(const QString& text, qsizetype count);

// Canonical composition; texts from outside are compared in this form.
QString nfc(const QString& text);

// Equal once both are in canonical composition ("é" and "e" + U+0301 are the same text).
bool canonicallyEqual(const QString& a, const QString& b);

// Diacritics removed, case kept: decompose, drop non-spacing marks, recompose ('É' -> 'E').
QString stripDiacritics(const QString& text);

// stripDiacritics, then full Unicode lower-casing without a locale ('Grátis' -> 'gratis').
QString fold(const QString& text);

// True for the Unicode White_Space characters, line breaks included.
// The first code point of the text, a surrogate pair read as one; 0 for empty text.
char32_t firstCodePoint(QStringView text);

// Unicode's Alphabetic property.
bool isAlphabetic(char32_t codePoint);

// Whether the code point has a numeric value of any kind (digits, fractions, numerals).
bool hasNumericValue(char32_t codePoint);

bool isWhitespace(char32_t codePoint);

// True for the horizontal spaces only: the space separators (Zs) and the tab, no line breaks.
bool isSpaceOrTab(char32_t codePoint);

// The control characters (Unicode Cc): C0, DEL and C1.
bool isControl(char32_t codePoint);

// The marks, embeddings, overrides and isolates that change the order text is shown in
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069): a name holding them can show
// as another name.
bool isBidiControl(char32_t codePoint);

// Text to print on a terminal: every control character but line feed and tab becomes U+FFFD,
// so outside text cannot move the cursor, retitle the window or send the terminal commands.
QString forTerminal(const QString& text);

// Both ends trimmed of spaces and tabs; line breaks are kept.
QString trimSpacesAndTabs(const QString& text);

// Both ends trimmed of every white-space character, line breaks included.
QString trimWhitespaceAndNewlines(const QString& text);
// The same trim of an optional field, a field left blank by it becoming absent.
std::optional<QString> trimmedOrAbsent(const std::optional<QString>& text);

// Every run of white space (line breaks included) made one space, both ends trimmed.
QString collapseWhitespace(const QString& text);

// Plain text order: compares by Unicode code points, so a supplementary character sorts after
// U+FFFF (UTF-16 units would put it before U+E000..U+FFFF). Negative, zero or positive.
int compareCodePoints(QStringView a, QStringView b);

inline bool codePointLess(QStringView a, QStringView b) {
    return compareCodePoints(a, b) < 0;
}

} // namespace TextForms

} // namespace vantora
