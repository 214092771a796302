#pragma once

#include <QObject>
#include <QTimer>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "platform/ManualClock.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"

namespace vantora::test {

// Runs a task to its end while real requests run: whenever the task (or anything else) waits
// on the virtual clock, time moves on by `step` seconds a millisecond, and never while only the
// network is awaited.
template<typename T>
T runVirtual(ManualClock& clock, QCoro::Task<T> task, double step = 1.0) {
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&clock, step] {
        if (clock.pendingTimers() > 0) {
            clock.advance(step);
        }
    });
    ticker.start();
    return runTask(std::move(task));
}

// Cancels the token once the server has logged `count` requests, so the last one is surely in
// flight when the cancellation comes. The poll stops with the owner.
void cancelWhenReceived(const FakeHttpServer& server, CancellationToken token, QObject& owner,
                        int count = 1);

} // namespace vantora::test
