/*
 * Turns day texts into a count of days since 1970-01-01 and back, so that spans and shifts become
 * integer arithmetic. The UTF-16 parser narrows its text to bytes and shares the byte parser,
 * which does the checking. Both directions count years from March 1st, which puts the leap day at
 * the end of a year. dayWithin() alone compares the texts without parsing them.
 */
#include "platform/DayString.h"

#include <array>

#include "platform/TextForms.h"

namespace vantora {

namespace {

bool isLeapYear(qint64 year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The decimal value of bytes [from, to), or -1 when any of them is not an ASCII digit.
int digits(QByteArrayView bytes, qsizetype from, qsizetype to) {
    int value = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char c = bytes[i];
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The sign goes on after the padding, so -5 at width 4 gives "-0005".
QString zeroPadded(qint64 value, int width) {
    const QString text = QString::number(value < 0 ? -value : value);
    return (value < 0 ? QStringLiteral("-") : QString()) + text.rightJustified(width, u'0');
}

} // namespace

int daysInMonth(int month, qint64 year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

std::optional<qint64> dayNumber(QByteArrayView utf8) {
    if (utf8.size() != 10 || utf8[4] != '-' || utf8[7] != '-') {
        return std::nullopt;
    }
    const int year = digits(utf8, 0, 4);
    const int month = digits(utf8, 5, 7);
    const int day = digits(utf8, 8, 10);
    // digits() answers -1 for a bad field, which fails these ranges. The month is tested before
    // daysInMonth(), which would answer 31 for a month of 13.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year)) {
        return std::nullopt;
    }

    // Days from the civil date, counted in 400-year eras from March 1st of year 0.
    const qint64 y = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, hence the 399: January of year 0 has y = -1, which gives era
    // -1 and yearOfEra 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 monthFromMarch = month > 2 ? month - 3 : month + 9;
    // The fraction gives the days before a month counted from March: 0 for March, 155 / 5 = 31 for
    // April, 308 / 5 = 61 for May.
    const qint64 dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 has era 4 and dayOfEra 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

std::optional<qint64> dayNumber(QStringView text) {
    // Any character outside ASCII would put a non-digit byte where a digit or "-" must stand.
    if (text.size() != 10) {
        return std::nullopt;
    }
    std::array<char, 10> bytes{};
    for (qsizetype i = 0; i < 10; ++i) {
        const char16_t unit = text[i].unicode();
        // Narrowing drops the high byte, so without this test U+0130 would pass as the digit "0".
        if (unit >= 0x80) {
            return std::nullopt;
        }
        bytes[size_t(i)] = char(unit);
    }
    return dayNumber(QByteArrayView(bytes.data(), bytes.size()));
}

QString dayString(qint64 day) {
    const qint64 z = day + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 y = yearOfEra + era * 400;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of dayNumber(): day 30 gives 152 / 153 = 0, March, and day 31
    // gives 157 / 153 = 1, April.
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const qint64 dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const qint64 month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const qint64 year = month <= 2 ? y + 1 : y;
    return zeroPadded(year, 4) + u'-' + zeroPadded(month, 2) + u'-' + zeroPadded(dayOfMonth, 2);
}

qint64 daysInclusive(QStringView from, QStringView to) {
    const std::optional<qint64> first = dayNumber(from);
    const std::optional<qint64> last = dayNumber(to);
    if (!first || !last || *last < *first) {
        return 0;
    }
    return *last - *first + 1;
}

QString shiftedDay(const QString& day, qint64 offset) {
    const std::optional<qint64> number = dayNumber(day);
    return number ? dayString(*number + offset) : day;
}

bool dayWithin(QStringView date, QStringView first, QStringView last) {
    return !TextForms::codePointLess(date, first) && !TextForms::codePointLess(last, date);
}

} // namespace vantora
