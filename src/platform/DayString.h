#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vantora {

// Days travel as "YYYY-MM-DD" day strings in the proleptic Gregorian calendar with no time
// zone; arithmetic on them goes through the day number, the count of days since 1970-01-01.
// These work on the bytes directly, since they run for every report row and chart point.

// The day number of a valid day string ("2000-01-01" -> 10957); none for anything else,
// impossible dates included.
std::optional<qint64> dayNumber(QByteArrayView utf8);
std::optional<qint64> dayNumber(QStringView text);

// The day string of a day number (19782 -> "2024-02-29"); the year is zero-padded to four
// digits.
QString dayString(qint64 day);

// The days from the first day string to the second, both counted ("2025-03-01" to "2025-03-14"
// -> 14); 0 when either is not a day string or the second comes first.
qint64 daysInclusive(QStringView from, QStringView to);

// The day `offset` days from a day string; a text that is no day string comes back as it is.
QString shiftedDay(const QString& day, qint64 offset);

// True when first <= date <= last in plain text order, which orders day strings by date and
// lets malformed dates take part as they stand.
bool dayWithin(QStringView date, QStringView first, QStringView last);

// 30 for April, June, September and November, 28 or 29 for February, 31 for any other value.
int daysInMonth(int month, qint64 year);

} // namespace vantora
