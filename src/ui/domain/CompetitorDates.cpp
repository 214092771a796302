/*
 * Words dates and ages for display and reads internet dates from optional text. Calendar dates are
 * converted to local time before formatting, so the day shown is the user's own. Ages in days
 * count elapsed seconds, while ages in years compare local calendar dates.
 */
#include "ui/domain/CompetitorDates.h"

#include <QLocale>

#include "appstore/AppInfo.h"
#include "ui/kit/ShortDayText.h"

namespace vantora::CompetitorDates {

QString dayMonthYearText(const QDateTime& date, bool fullMonth) {
    return dayMonthYearText(date, fullMonth, QLocale());
}

QString dayMonthYearText(const QDateTime& date, bool fullMonth, const QLocale& locale) {
    const QString month = fullMonth ? QStringLiteral("MMMM") : QStringLiteral("MMM");
    // Only the order and the comma depend on the locale test; the month's name comes from the
    // locale itself when the pattern is applied.
    const QString pattern = writesDayFirst(locale) ? QStringLiteral("d ") + month + QStringLiteral(" yyyy")
                                                   : month + QStringLiteral(" d, yyyy");
    return locale.toString(date.toLocalTime().date(), pattern);
}

QString monthYearText(const QDateTime& date) {
    return QLocale().toString(date.toLocalTime().date(), QStringLiteral("MMM yyyy"));
}

QString ageInDays(const QDateTime& date, const QDateTime& now) {
    // Whole days of 86400 seconds, rounded toward zero: 26 hours give 1, "yesterday", while 23
    // hours give 0, "today", even across midnight. A date later than now also reads "today".
    const qint64 days = date.secsTo(now) / 86400;
    if (days < 1) {
        return QStringLiteral("today");
    }
    if (days == 1) {
        return QStringLiteral("yesterday");
    }
    if (days < 60) {
        return QStringLiteral("%1 days ago").arg(days);
    }
    // A month counts as 30 days and the remainder is dropped: 60 to 89 days give 2 months, 90 days
    // give 3.
    return QStringLiteral("%1 months ago").arg(days / 30);
}

QString ageInYears(const QDateTime& date, const QDateTime& now) {
    const QDate from = date.toLocalTime().date();
    const QDate to = now.toLocalTime().date();
    int years = to.year() - from.year();
    // Takes back the year whose anniversary has not come yet: from 10 May 2020 to 9 May 2024 the
    // difference of 4 becomes 3, and a day later it stays 4.
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day())) {
        years -= 1;
    }
    if (years < 1) {
        return QStringLiteral("less than a year");
    }
    return QStringLiteral("%1 year%2").arg(years).arg(years == 1 ? QString() : QStringLiteral("s"));
}

std::optional<QDateTime> parse(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    return parseInternetDateTime(*text);
}

} // namespace vantora::CompetitorDates
