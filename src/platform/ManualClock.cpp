/*
 * Keeps two times that advance() moves together: the uptime, by which timers are keyed, and an
 * offset added to the starting date. setNow() changes only the wall time, so pending timers keep
 * their deadlines.
 */
#include "platform/ManualClock.h"

#include <cmath>

namespace vantora {

ManualClock::ManualClock(QDateTime start)
    : m_start(std::move(start)) {}

QDateTime ManualClock::now() const {
    return m_start.addMSecs(qint64(std::llround(m_wallOffset * 1000.0)));
}

Clock::TimerId ManualClock::startTimer(double seconds, std::function<void()> fire) {
    const TimerId id = m_nextId++;
    // A negative delay counts as zero; infinity or NaN becomes a finite deadline far beyond
    // ordinary use.
    const double delay = std::isfinite(seconds) ? std::max(seconds, 0.0) : 1e18;
    m_timers.emplace(std::make_pair(m_uptime + delay, id), std::move(fire));
    return id;
}

void ManualClock::stopTimer(TimerId id) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->first.second == id) {
            m_timers.erase(it);
            return;
        }
    }
}

std::optional<double> ManualClock::nextDeadline() const {
    if (m_timers.empty()) {
        return std::nullopt;
    }
    return m_timers.begin()->first.first;
}

void ManualClock::advance(double seconds) {
    const double target = m_uptime + std::max(seconds, 0.0);
    // A fired timer may start new ones; those that fall due before the target fire too.
    while (!m_timers.empty() && m_timers.begin()->first.first <= target) {
        // Taken out before it runs, so the callback may start or stop timers freely. From uptime
        // 1000 with timers of 2 and 5 seconds, advance(3) fires the first at 1002 and ends at
        // 1003.
        auto node = m_timers.extract(m_timers.begin());
        const double deadline = std::max(node.key().first, m_uptime);
        m_wallOffset += deadline - m_uptime;
        m_uptime = deadline;
        node.mapped()();
    }
    m_wallOffset += target - m_uptime;
    m_uptime = target;
}

void ManualClock::setNow(const QDateTime& wall) {
    m_start = wall;
    m_wallOffset = 0.0;
}

} // namespace vantora
