#include "platform/TextForms.h"

#include <unicode/uchar.h>

#include <QChar>

#include "platform/Graphemes.h"

namespace vantora::TextForms {

namespace {

// The code point that starts at index, moving index past it; a lone surrogate stands for itself.
char32_t nextCodePoint(QStringView text, qsizetype& index) {
    const QChar unit = text[index++];
    if (unit.isHighSurrogate() && index < text.size() && text[index].isLowSurrogate()) {
        return QChar::surrogateToUcs4(unit, text[index++]);
    }
    return unit.unicode();
}

// The code point that ends at index, moving index to its start.
char32_t previousCodePoint(QStringView text, qsizetype& index) {
    const QChar unit = text[--index];
    if (unit.isLowSurrogate() && index > 0 && text[index - 1].isHighSurrogate()) {
        return QChar::surrogateToUcs4(text[--index], unit);
    }
    return unit.unicode();
}

// Below U+0300 there are no combining marks and every character is its own canonical form, so
// such text is already composed (and decomposed too when it is ASCII).
bool isBelowCombiningMarks(QStringView text, char16_t bound = 0x0300) {
    for (const QChar unit : text) {
        if (unit.unicode() >= bound) {
            return false;
        }
    }
    return true;
}

// Trims both ends of the code points the predicate accepts.
QString trimmed(const QString& text, bool (*isTrimmed)(char32_t)) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        qsizetype next = begin;
        if (!isTrimmed(nextCodePoint(text, next))) {
            break;
        }
        begin = next;
    }
    while (end > begin) {
        qsizetype previous = end;
        if (!isTrimmed(previousCodePoint(text, previous))) {
            break;
        }
        end = previous;
    }
    // Most texts have nothing to trim; they are shared rather than copied.
    if (begin == 0 && end == text.size()) {
        return text;
    }
    return text.sliced(begin, end - begin);
}

} // namespace

qsizetype graphemeCount(const QString& text) {
    return Graphemes::count(text);
}

QString firstGraphemes(const QString& text, qsizetype count) {
    if (count <= 0) {
        return {};
    }
    const QList<qsizetype> ends = Graphemes::ends(text);
    return count >= ends.size() ? text : text.left(ends[count - 1]);
}

QString nfc(const QString& text) {
    if (isBelowCombiningMarks(text)) {
        return text;
    }
    return text.normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(const QString& a, const QString& b) {
    return a == b || nfc(a) == nfc(b);
}

QString stripDiacritics(const QString& text) {
    if (isBelowCombiningMarks(text, 0x0080)) {
        return text;
    }
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    qsizetype index = 0;
    while (index < decomposed.size()) {
        const qsizetype start = index;
        if (QChar::category(nextCodePoint(decomposed, index)) != QChar::Mark_NonSpacing) {
            kept.append(QStringView(decomposed).sliced(start, index - start));
        }
    }
    return kept.normalized(QString::NormalizationForm_C);
}

QString fold(const QString& text) {
    return stripDiacritics(text).toLower();
}

char32_t firstCodePoint(QStringView text) {
    if (text.isEmpty()) {
        return 0;
    }
    if (text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(text[0], text[1]);
    }
    return text[0].unicode();
}

bool isAlphabetic(char32_t codePoint) {
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_ALPHABETIC);
}

bool hasNumericValue(char32_t codePoint) {
    return u_getIntPropertyValue(static_cast<UChar32>(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhitespace(char32_t codePoint) {
    // QChar::isSpace covers exactly White_Space: the separators (Z*), U+0009..U+000D and U+0085.
    return QChar::isSpace(codePoint);
}

bool isSpaceOrTab(char32_t codePoint) {
    return codePoint == U'\t' || QChar::category(codePoint) == QChar::Separator_Space;
}

bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);
}

bool isBidiControl(char32_t codePoint) {
    return codePoint == 0x061c || codePoint == 0x200e || codePoint == 0x200f ||
           (codePoint >= 0x202a && codePoint <= 0x202e) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

QString forTerminal(const QString& text) {
    QString shown = text;
    // Every control is a single UTF-16 unit, so the text can be mended in place.
    for (QChar& unit : shown) {
        const char16_t code = unit.unicode();
        if (code != u'\n' && code != u'\t' && isControl(code)) {
            unit = QChar(QChar::ReplacementCharacter);
        }
    }
    return shown;
}

QString trimSpacesAndTabs(const QString& text) {
    return trimmed(text, isSpaceOrTab);
}

QString trimWhitespaceAndNewlines(const QString& text) {
    return trimmed(text, isWhitespace);
}

std::optional<QString> trimmedOrAbsent(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    QString result = trimWhitespaceAndNewlines(*text);
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

QString collapseWhitespace(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool pendingSpace = false;
    qsizetype index = 0;
    while (index < text.size()) {
        const qsizetype start = index;
        if (isWhitespace(nextCodePoint(text, index))) {
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace) {
            result.append(QLatin1Char(' '));
        }
        pendingSpace = false;
        result.append(QStringView(text).sliced(start, index - start));
    }
    return result;
}

int compareCodePoints(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y) {
            continue;
        }
        // UTF-16 order equals code-point order except that surrogates (U+D800..U+DFFF) stand for
        // code points above every unit in U+E000..U+FFFF: lift them above those units.
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

} // namespace vantora::TextForms
