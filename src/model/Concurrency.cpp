#include "model/Concurrency.h"

#include <algorithm>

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
    auto next = m_waiters.front();
    m_waiters.pop_front();
    next.resume();
}

} // namespace vantora
