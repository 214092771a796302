/*
 * Picks the process-wide clock and converts between moments and local calendar days.
 */
#include "platform/Clock.h"

#include "platform/SystemClock.h"

namespace vantora {

namespace {
Clock* g_clock = nullptr;
} // namespace

QString Clock::today() const {
    return localDayString(now());
}

Clock& Clock::current() {
    if (g_clock) {
        return *g_clock;
    }
    static SystemClock systemClock;
    return systemClock;
}

void Clock::setCurrent(Clock* clock) {
    // The pointer is not owned: restore nullptr before the installed clock is destroyed, or
    // current() would return a dangling reference.
    g_clock = clock;
}

QString localDayString(const QDateTime& moment) {
    return moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDate> calendarDay(const QString& day) {
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

std::optional<QDateTime> localDayStart(const QString& day) {
    const std::optional<QDate> date = calendarDay(day);
    if (!date) {
        return std::nullopt;
    }
    // Where a clock change skips midnight, this gives the day's first valid moment, such as 01:00.
    return date->startOfDay(Qt::LocalTime);
}

} // namespace vantora
