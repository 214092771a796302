/*
 * Reads and writes numbers without the process's locale having a say. The text readers all end in
 * parseUtf8, which lets strtod_l read a terminated copy and accepts the result only when every
 * byte was used; parseDecimal first checks the shape, then goes the same way. The conversions out
 * of double check range and room before they give a result.
 */
#include "platform/CNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <locale.h>

#include <QByteArray>

namespace vantora::CNumber {

namespace {

locale_t cLocale() {
    // Made once on first use and kept for the life of the process, so parsing does not build a
    // locale each time.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace

std::optional<double> parse(QStringView text) {
    return parseUtf8(text.toUtf8());
}

std::optional<double> parseUtf8(QByteArrayView text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // strtod would skip leading white space, which the whole-text rule refuses.
    switch (text.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return std::nullopt;
    default:
        break;
    }
    // strtod needs a terminated text; numbers are short, so most fit on the stack.
    char small[64];
    QByteArray large;
    const char* terminated = small;
    // Strictly less, to leave a byte for the terminator: 63 bytes fit the array, 64 go to the heap
    // copy.
    if (text.size() < qsizetype(sizeof small)) {
        std::memcpy(small, text.data(), size_t(text.size()));
        small[text.size()] = '\0';
    } else {
        large = text.toByteArray();
        terminated = large.constData();
    }
    char* end = nullptr;
    const double value = strtod_l(terminated, &end, cLocale());
    // For "1.5x" strtod_l stops after three of four bytes, so the text is refused; an embedded
    // null byte stops it early too.
    if (end != terminated + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDecimal(QStringView text) {
    qsizetype at = 0;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        ++at;
    }
    // Moves past a run of ASCII digits and returns its length; zero refuses ".5" at the first call
    // and "5." at the second.
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            ++at;
        }
        return at - from;
    };
    if (digits() == 0) {
        return std::nullopt;
    }
    if (at < text.size() && text[at] == u'.') {
        ++at;
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return parse(text);
}

std::optional<qint64> truncated(double value) {
    const double whole = std::trunc(value);
    // 2^63 is exact as a double; NaN fails both comparisons.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)) {
        return std::nullopt;
    }
    // The upper bound is exclusive because 2^63 is one past the largest qint64; casting a value
    // out of range would be undefined behaviour.
    return static_cast<qint64>(whole);
}

QString fixed(double value, int decimals) {
    decimals = std::max(decimals, 0);
    // Most numbers fit the first try; a huge one doubles the room until it fits.
    std::string buffer(size_t(32 + decimals), '\0');
    for (;;) {
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                value, std::chars_format::fixed, decimals);
        if (error == std::errc()) {
            return QString::fromLatin1(buffer.data(), end - buffer.data());
        }
        // 1e300 with 2 decimals needs 304 characters: 34 doubles to 68, 136, 272 and then 544,
        // which fits.
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace vantora::CNumber
