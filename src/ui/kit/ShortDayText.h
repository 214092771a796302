#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace vantora {

// A "yyyy-MM-dd" day as its short month-and-day label ("Mar 5" in English), in the order the
// locale writes dates. The day is read as a calendar day, never through a time zone, so a user
// west of UTC sees the same day the text names. Text that is not a valid day comes back as is.
QString shortDayText(const QString& day);
QString shortDayText(const QString& day, const QLocale& locale);
// A calendar date as the same label.
QString shortDayText(const QDate& date, const QLocale& locale);
// Whether the locale writes the day before the month in its short dates (15/03 rather than 3/15).
bool writesDayFirst(const QLocale& locale);

} // namespace vantora
