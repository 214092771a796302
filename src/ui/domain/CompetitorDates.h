#pragma once

#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vantora {

// Dates and ages as the competitor page words them.
namespace CompetitorDates {

// "Mar 12, 2024", or "12 Mar 2024" where the locale writes the day first; the full month name
// when asked.
QString dayMonthYearText(const QDateTime& date, bool fullMonth);
QString dayMonthYearText(const QDateTime& date, bool fullMonth, const QLocale& locale);
// "Mar 2019".
QString monthYearText(const QDateTime& date);
// "today", "yesterday", "12 days ago", "2 months ago".
QString ageInDays(const QDateTime& date, const QDateTime& now);
// "less than a year", "1 year", "7 years".
QString ageInYears(const QDateTime& date, const QDateTime& now);
// An internet date and time (2024-03-12T07:00:00Z); none when it does not read as one.
std::optional<QDateTime> parse(const std::optional<QString>& text);

} // namespace CompetitorDates

} // namespace vantora
