#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>

#include "platform/Clock.h"

class QTimer;

namespace vantora {

// Real time: the system's wall clock, a monotonic timer, and QTimer-based timers that fire on
// the thread that started them.
class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;

    QDateTime now() const override;
    double uptime() const override;
    TimerId startTimer(double seconds, std::function<void()> fire) override;
    void stopTimer(TimerId id) override;

private:
    QElapsedTimer m_elapsed;
    QHash<TimerId, QPointer<QTimer>> m_timers;
    TimerId m_nextId = 1;
};

} // namespace vantora
