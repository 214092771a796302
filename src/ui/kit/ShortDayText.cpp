#include "ui/kit/ShortDayText.h"

#include <QDate>

#include "platform/DayString.h"

namespace vantora {

namespace {

// Julian day of 1970-01-01, the origin of day numbers.
constexpr qint64 shortDayEpochJulian = 2440588;

} // namespace

QString shortDayText(const QString& day) {
    return shortDayText(day, QLocale());
}

QString shortDayText(const QString& day, const QLocale& locale) {
    const std::optional<qint64> number = dayNumber(QStringView(day));
    if (!number) {
        return day;
    }
    return shortDayText(QDate::fromJulianDay(*number + shortDayEpochJulian), locale);
}

bool writesDayFirst(const QLocale& locale) {
    // The locale's own short date tells whether it writes the day or the month first.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype dayAt = pattern.indexOf(QLatin1Char('d'));
    const qsizetype monthAt = pattern.indexOf(QLatin1Char('M'));
    return dayAt >= 0 && monthAt >= 0 && dayAt < monthAt;
}

QString shortDayText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, writesDayFirst(locale) ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

} // namespace vantora
