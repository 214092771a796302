#include "plan/WordScan.h"


#include "platform/Graphemes.h"
#include "platform/TextForms.h"

namespace vantora::WordScan {

namespace {

enum class Kind { Letter, Number, Underscore, Other };

// A character is judged by its first code point, so that a letter with combining marks stays
// a letter and a digit with a keycap mark stays a number.
Kind kindOf(QStringView cluster) {
    if (cluster == u"_") {
        return Kind::Underscore;
    }
    const char32_t first = TextForms::firstCodePoint(cluster);
    if (TextForms::hasNumericValue(first)) {
        return Kind::Number;
    }
    if (TextForms::isAlphabetic(first)) {
        return Kind::Letter;
    }
    return Kind::Other;
}

} // namespace

QList<Run> runs(const QString& text) {
    // Composed form makes equal words equal texts, whichever way the outside wrote the accents.
    const QString lowered = TextForms::nfc(text.toLower());
    QList<Run> result;
    Run current{QString(), false, true, false};
    const auto finishRun = [&] {
        if (!current.text.isEmpty()) {
            result.append(current);
        }
        current = Run{QString(), false, true, false};
    };
    qsizetype start = 0;
    for (const qsizetype end : Graphemes::ends(lowered)) {
        const QStringView cluster = QStringView(lowered).sliced(start, end - start);
        start = end;
        const Kind kind = kindOf(cluster);
        if (kind == Kind::Other) {
            finishRun();
            continue;
        }
        current.text.append(cluster);
        current.hasNumber = current.hasNumber || kind == Kind::Number;
        current.allNumbers = current.allNumbers && kind == Kind::Number;
        current.hasUnderscore = current.hasUnderscore || kind == Kind::Underscore;
    }
    finishRun();
    return result;
}

bool endsWithCharacters(const QString& word, QStringView asciiSuffix) {
    if (!word.endsWith(asciiSuffix)) {
        return false;
    }
    // ASCII letters never join one another or what follows, so the suffix stands apart unless
    // the character before it joins forwards, which only a "prepend" character (none below
    // U+0600) does.
    const qsizetype start = word.size() - asciiSuffix.size();
    if (start == 0 || word[start - 1].unicode() < 0x0600) {
        return true;
    }
    return Graphemes::isBoundary(word, start);
}

} // namespace vantora::WordScan
