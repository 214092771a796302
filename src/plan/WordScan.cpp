#include "plan/WordScan.h"

#include <algorithm>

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
    // In ASCII only the digits have a numeric value and only the letters are alphabetic, which
    // spares the character database for most listing text.
    if (cluster.size() == 1 && cluster[0].unicode() < 0x80) {
        const char16_t unit = cluster[0].unicode();
        if (unit >= u'0' && unit <= u'9') {
            return Kind::Number;
        }
        const bool letter = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
        return letter ? Kind::Letter : Kind::Other;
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
    // A run is a stretch of the lowered text, cut out once it ends.
    qsizetype runStart = -1;
    qsizetype runEnd = 0;
    Run current{QString(), false, true, false};
    const auto finishRun = [&] {
        if (runStart >= 0) {
            current.text = lowered.sliced(runStart, runEnd - runStart);
            result.append(current);
        }
        runStart = -1;
        current = Run{QString(), false, true, false};
    };
    const auto take = [&](qsizetype clusterStart, qsizetype end) {
        const Kind kind = kindOf(QStringView(lowered).sliced(clusterStart, end - clusterStart));
        if (kind == Kind::Other) {
            finishRun();
            return;
        }
        if (runStart < 0) {
            runStart = clusterStart;
        }
        runEnd = end;
        current.hasNumber = current.hasNumber || kind == Kind::Number;
        current.allNumbers = current.allNumbers && kind == Kind::Number;
        current.hasUnderscore = current.hasUnderscore || kind == Kind::Underscore;
    };
    // In ASCII every unit is a character of its own (a carriage return and line feed, one
    // character, both end a run either way), so thousands of searches split without listing
    // their character ends first.
    const bool ascii = std::all_of(lowered.cbegin(), lowered.cend(),
                                   [](QChar unit) { return unit.unicode() < 0x80; });
    if (ascii) {
        for (qsizetype index = 0; index < lowered.size(); ++index) {
            take(index, index + 1);
        }
    } else {
        qsizetype start = 0;
        for (const qsizetype end : Graphemes::ends(lowered)) {
            take(start, end);
            start = end;
        }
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
