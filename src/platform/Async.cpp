/*
 * Turns timers and cancellation callbacks into things a coroutine can await, and contains what
 * tasks throw. A sleep registers with both the current Clock and the token; whichever comes first
 * withdraws the other, then resumes the coroutine. Polling is built on that sleep, while detached
 * tasks have their exceptions turned into a message.
 */
#include "platform/Async.h"

#include <chrono>
#include <coroutine>

#include <QCoreApplication>
#include <QMetaObject>

#include <qcorotimer.h>

#include "platform/Clock.h"
#include "platform/Error.h"

namespace vantora {

// Kept out of the anonymous namespace: coroutine frames with linkage hold it.
// Suspends until the clock's timer fires or the token is cancelled, whichever comes first.
class SleepAwaiter {
public:
    SleepAwaiter(double seconds, CancellationToken token)
        : m_seconds(seconds)
        , m_token(std::move(token)) {}

    // A token cancelled beforehand skips suspension, so no timer starts and await_resume throws
    // straight away.
    bool await_ready() const noexcept { return m_token.isCancelled(); }

    void await_suspend(std::coroutine_handle<> handle) {
        Clock& clock = Clock::current();
        m_timer = clock.startTimer(m_seconds, [this, handle]() {
            // Unregister before resuming: the resumed coroutine may destroy this awaiter, so
            // nothing may touch a member after handle.resume().
            m_token.removeCallback(m_callback);
            handle.resume();
        });
        // Holds the clock that started the timer, since Clock::current() may be another by then;
        // that clock must outlive the sleep.
        m_callback = m_token.onCancel([this, handle, &clock]() {
            clock.stopTimer(m_timer);
            handle.resume();
        });
    }

    void await_resume() const {
        if (m_token.isCancelled()) {
            throw CancelledError();
        }
    }

private:
    double m_seconds;
    CancellationToken m_token;
    Clock::TimerId m_timer = 0;
    CancellationToken::CallbackId m_callback = 0;
};

namespace {

QCoro::Task<void> runCatching(QCoro::Task<void> task, std::function<void(const QString&)> onError) {
    QString failure;
    try {
        co_await std::move(task);
        co_return;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("An unexpected error occurred.");
    }
    if (onError) {
        onError(failure);
    }
}

} // namespace

QCoro::Task<void> sleepFor(double seconds, CancellationToken token) {
    co_await SleepAwaiter(seconds, std::move(token));
}

QCoro::Task<void> nextTurn() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
}

QCoro::Task<bool> waitWhile(std::function<bool()> condition, double seconds,
                            CancellationToken token) {
    // The condition is looked at before the token. Polling every 0.5 s, a condition that clears at
    // 1.2 s is noticed at 1.5 s.
    while (condition()) {
        try {
            co_await sleepFor(seconds, token);
        } catch (const CancelledError&) {
        }
        if (token.isCancelled()) {
            co_return false;
        }
    }
    co_return true;
}

void fireAndForget(QCoro::Task<void> task, std::function<void(const QString&)> onError) {
    // The returned task is dropped on purpose: QCoro frees a detached coroutine when it ends.
    runCatching(std::move(task), std::move(onError));
}

void postToMain(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

// "First" means first in the vector: if the third task fails before the second does, the second's
// exception is still the one rethrown.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks) {
    std::exception_ptr firstFailure;
    for (auto& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

} // namespace vantora
