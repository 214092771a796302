#include "platform/CNumber.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <locale.h>

#include <QByteArray>

namespace vantora::CNumber {

namespace {

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace

std::optional<double> parse(QStringView text) {
    return parseUtf8(text.toUtf8());
}

std::optional<double> parseUtf8(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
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
    if (text.size() < qsizetype(sizeof small)) {
        std::memcpy(small, text.data(), size_t(text.size()));
        small[text.size()] = '\0';
    } else {
        large = text.toByteArray();
        terminated = large.constData();
    }
    char* end = nullptr;
    const double value = strtod_l(terminated, &end, cLocale());
    if (end != terminated + text.size())
        return std::nullopt;
    return value;
}

std::optional<qint64> truncated(double value) {
    const double whole = std::trunc(value);
    // 2^63 is exact as a double; NaN fails both comparisons.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

} // namespace vantora::CNumber
