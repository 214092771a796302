#pragma once

#include <QObject>
#include <QTimer>

#include <qcorotask.h>

#include "platform/ManualClock.h"
#include "support/RunTask.h"

namespace vantora::test {

// Runs a task to its end; while it sleeps on the virtual clock, time moves on in whole seconds,
// and never while it waits for something else (a fake server, say).
template<typename T>
T runVirtual(ManualClock& clock, QCoro::Task<T> task) {
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&clock] {
        if (clock.pendingTimers() > 0) {
            clock.advance(1.0);
        }
    });
    ticker.start();
    return runTask(std::move(task));
}

} // namespace vantora::test
