#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>

namespace vantora {

// The program's one source of time: wall time, monotonic uptime in seconds, the local day,
// and timers on the same time line. Tests install a ManualClock to run on virtual time.
class Clock {
public:
    using TimerId = quint64;

    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Seconds on a monotonic clock; only differences are meaningful.
    virtual double uptime() const = 0;
    // The local calendar day of now(), "yyyy-MM-dd".
    QString today() const;

    // Calls fire once after the given seconds of this clock's time have passed.
    virtual TimerId startTimer(double seconds, std::function<void()> fire) = 0;
    virtual void stopTimer(TimerId id) = 0;

    // The clock everything reads; the system clock unless a test installed another.
    static Clock& current();
    // Installs a clock for the process; nullptr restores the system clock.
    static void setCurrent(Clock* clock);
};

// The local calendar day of a moment as "yyyy-MM-dd"; the one day format of the program.
QString localDayString(const QDateTime& moment);

// The calendar day a "yyyy-MM-dd" day string names; absent for text that is not such a day.
std::optional<QDate> calendarDay(const QString& day);

// The reverse of localDayString: local midnight (or the first moment) of a "yyyy-MM-dd" day;
// absent for text that is not such a day.
std::optional<QDateTime> localDayStart(const QString& day);

} // namespace vantora
