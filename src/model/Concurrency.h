#pragma once

#include <coroutine>
#include <deque>

#include <qcorotask.h>

namespace vantora {

// A counting semaphore for tasks on the main thread that serves waiters first come, first
// served. A waiter is not woken by cancellation: it proceeds once a permit reaches it.
class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int permits);

    // Returns once the caller holds a permit.
    QCoro::Task<void> wait();
    // Gives a permit back and returns at once; when someone waits, the permit passes straight to
    // the longest waiter, which resumes on the next turn of the event loop.
    void signal();

    int permits() const { return m_permits; }
    int waiting() const { return int(m_waiters.size()); }

private:
    struct Waiter {
        AsyncSemaphore* semaphore;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            semaphore->m_waiters.push_back(handle);
        }
        void await_resume() const noexcept {}
    };

    int m_permits;
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace vantora
