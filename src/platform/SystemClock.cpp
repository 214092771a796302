/*
 * Wraps Qt's clocks and one-shot timers; each pending timer sits in a map by id until it fires, is
 * stopped or the clock is destroyed.
 */
#include "platform/SystemClock.h"

#include <cmath>

#include <QTimer>

namespace vantora {

SystemClock::SystemClock() {
    m_elapsed.start();
}

SystemClock::~SystemClock() {
    for (const auto& timer : std::as_const(m_timers)) {
        delete timer.data();
    }
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

double SystemClock::uptime() const {
    return double(m_elapsed.nsecsElapsed()) / 1e9;
}

Clock::TimerId SystemClock::startTimer(double seconds, std::function<void()> fire) {
    const TimerId id = m_nextId++;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Rounds up so a timer isn't set short: 0.0004 s becomes 1 ms. Negatives become 0; infinity
    // and NaN get the 2e9 cap, which fits an int.
    const double ms =
        std::isfinite(seconds) ? std::clamp(std::ceil(seconds * 1000.0), 0.0, 2e9) : 2e9;
    timer->setInterval(int(ms));
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fire = std::move(fire)]() {
        // Forgotten before firing, so the callback may stop its own id harmlessly; deletion is
        // deferred because this lambda is still running.
        m_timers.remove(id);
        timer->deleteLater();
        fire();
    });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void SystemClock::stopTimer(TimerId id) {
    // An unknown or already fired id yields null and is ignored.
    if (auto timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace vantora
