#include "platform/CNumber.h"

#include <cmath>
#include <cstdlib>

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
    if (text.isEmpty())
        return std::nullopt;
    // strtod would skip leading white space, which the whole-text rule refuses.
    switch (text.front().unicode()) {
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
    const QByteArray utf8 = text.toUtf8();
    char* end = nullptr;
    const double value = strtod_l(utf8.constData(), &end, cLocale());
    if (end != utf8.constData() + utf8.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseDecimal(QStringView text) {
    qsizetype at = 0;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            ++at;
        return at - from;
    };
    if (digits() == 0)
        return std::nullopt;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        if (digits() == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    return parse(text);
}

std::optional<qint64> truncated(double value) {
    const double whole = std::trunc(value);
    // 2^63 is exact as a double; NaN fails both comparisons.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

} // namespace vantora::CNumber
