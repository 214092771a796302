#include "model/Concurrency.h"

#include <algorithm>

#include "platform/Async.h"

namespace vantora {

AsyncSemaphore::AsyncSemaphore(int permits)
    : m_permits(std::max(permits, 1)) {}

QCoro::Task<void> AsyncSemaphore::wait() {
    if (m_permits >= 1) {
        m_permits -= 1;
        co_return;
    }
    co_await Waiter{this};
}

void AsyncSemaphore::signal() {
    if (m_waiters.empty()) {
        m_permits += 1;
        return;
    }
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    // Resuming on the next turn of the event loop lets signal() return at once; resuming here
    // would nest one stack frame per waiter when each one releases its permit straight away.
    postToMain([next] { next.resume(); });
}

} // namespace vantora
