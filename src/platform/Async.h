#pragma once

#include <exception>
#include <functional>
#include <vector>

#include <QList>
#include <QString>

#include <qcorotask.h>

#include "platform/CancellationToken.h"

namespace vantora {

// Waits the given seconds on the current Clock; a cancelled token ends the wait with
// CancelledError. Zero or negative seconds still yield once to the timer queue.
QCoro::Task<void> sleepFor(double seconds, CancellationToken token = CancellationToken());

// Goes on after the event loop has turned and rested (its queued events, input and repaints
// handled, then a millisecond's wait), whatever Clock is in use: long work on the main thread
// lets the window draw and answer between its parts. Resting, rather than coming back at once,
// lets the loop fall idle, as the window's own idle-time work and an input's end wait for.
QCoro::Task<void> nextTurn();

// Looks at the condition every `seconds` on the current Clock until it no longer holds. Answers
// false, at once, when the token is cancelled during a wait.
QCoro::Task<bool> waitWhile(std::function<bool()> condition, double seconds,
                            CancellationToken token = CancellationToken());

// Runs a task without waiting for it. Whatever it throws is caught and handed to onError
// (when given) as the failure's message; nothing escapes into the event loop.
void fireAndForget(QCoro::Task<void> task,
                   std::function<void(const QString& message)> onError = {});

// Runs fn on the main thread's event loop, from any thread.
void postToMain(std::function<void()> fn);

// Awaits every task (they are already running) and returns their results in order. When some
// fail, all are still awaited and the first failure is rethrown.
template<typename T>
QCoro::Task<QList<T>> awaitAll(std::vector<QCoro::Task<T>> tasks) {
    QList<T> results;
    results.reserve(qsizetype(tasks.size()));
    std::exception_ptr firstFailure;
    for (auto& task : tasks) {
        try {
            results.append(co_await std::move(task));
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
    co_return results;
}

QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks);

} // namespace vantora
