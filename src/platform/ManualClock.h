#pragma once

#include <map>
#include <optional>
#include <utility>

#include "platform/Clock.h"

namespace vantora {

// Virtual time for tests: time stands still until advance() moves it, firing the timers that
// fall due in deadline order, each seeing the clock at its own deadline.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(12, 0)));

    QDateTime now() const override;
    double uptime() const override { return m_uptime; }
    TimerId startTimer(double seconds, std::function<void()> fire) override;
    void stopTimer(TimerId id) override;

    void advance(double seconds);
    void setNow(const QDateTime& wall);
    int pendingTimers() const { return int(m_timers.size()); }
    // The uptime at which the earliest pending timer fires; absent when none is pending.
    std::optional<double> nextDeadline() const;

private:
    QDateTime m_start;
    double m_uptime = 1000.0;
    double m_wallOffset = 0.0;
    // Keyed by deadline and id, so timers with one deadline fire in the order they were set.
    std::map<std::pair<double, TimerId>, std::function<void()>> m_timers;
    TimerId m_nextId = 1;
};

} // namespace vantora
