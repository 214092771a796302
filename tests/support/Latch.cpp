/*
 * Keeps the count under a mutex and wakes the waiters on each countDown to check it again.
 */
#include "support/Latch.h"

namespace vantora::test {

Latch::Latch(int count)
    : m_count(count) {}

void Latch::countDown() {
    {
        const std::lock_guard lock(m_mutex);
        // Stops at zero, so an extra countDown leaves the latch open.
        if (m_count > 0) {
            --m_count;
        }
    }
    m_changed.notify_all();
}

bool Latch::isOpen() const {
    const std::lock_guard lock(m_mutex);
    return m_count == 0;
}

bool Latch::wait(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, bound, [this] { return m_count == 0; });
}

} // namespace vantora::test
