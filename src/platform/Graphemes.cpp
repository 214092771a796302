#include "platform/Graphemes.h"

#include <memory>

#include <unicode/ubrk.h>

namespace vantora::Graphemes {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const {
        ubrk_close(iterator);
    }
};

// One character iterator per thread: opening one loads rules and costs far more than a walk.
UBreakIterator* iteratorOver(QStringView text) {
    thread_local const std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(U_SUCCESS(status) ? opened
                                                                                      : nullptr);
    }();
    if (!iterator) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator.get(), reinterpret_cast<const UChar*>(text.utf16()),
                 static_cast<int32_t>(text.size()), &status);
    return U_SUCCESS(status) ? iterator.get() : nullptr;
}

// Below U+0300 every code point is a character of its own (no marks, joiners or syllable
// parts live there), except that CR before LF joins it; most listing text is like that.
bool isEveryUnitACharacter(QStringView text) {
    for (const QChar unit : text) {
        if (unit.unicode() >= 0x0300 || unit == u'\r') {
            return false;
        }
    }
    return true;
}

// Without ICU's rules (its data missing) each code point stands alone.
QList<qsizetype> codePointEnds(QStringView text) {
    QList<qsizetype> result;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index].isHighSurrogate() && index + 1 < text.size() &&
            text[index + 1].isLowSurrogate()) {
            ++index;
        }
        result.append(index + 1);
    }
    return result;
}

} // namespace

QList<qsizetype> ends(QStringView text) {
    QList<qsizetype> result;
    if (isEveryUnitACharacter(text)) {
        result.reserve(text.size());
        for (qsizetype end = 1; end <= text.size(); ++end) {
            result.append(end);
        }
        return result;
    }
    UBreakIterator* iterator = iteratorOver(text);
    if (!iterator) {
        return codePointEnds(text);
    }
    for (int32_t end = ubrk_next(iterator); end != UBRK_DONE; end = ubrk_next(iterator)) {
        result.append(end);
    }
    return result;
}

qsizetype count(QStringView text) {
    if (isEveryUnitACharacter(text)) {
        return text.size();
    }
    UBreakIterator* iterator = iteratorOver(text);
    if (!iterator) {
        return codePointEnds(text).size();
    }
    qsizetype result = 0;
    while (ubrk_next(iterator) != UBRK_DONE) {
        ++result;
    }
    return result;
}

bool isBoundary(QStringView text, qsizetype position) {
    if (position <= 0 || position >= text.size()) {
        return position == 0 || position == text.size();
    }
    UBreakIterator* iterator = iteratorOver(text);
    if (!iterator) {
        return !(text[position].isLowSurrogate() && text[position - 1].isHighSurrogate());
    }
    return ubrk_isBoundary(iterator, static_cast<int32_t>(position)) != 0;
}

} // namespace vantora::Graphemes
