#include "support/PoolHold.h"

#include <QThreadPool>

#include "support/Latch.h"

namespace vantora::test {

PoolHold::PoolHold() : m_released(std::make_shared<Latch>()) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int workers = pool->maxThreadCount();
    auto started = std::make_shared<Latch>(workers);
    for (int worker = 0; worker < workers; ++worker) {
        pool->start([started, released = m_released] {
            started->countDown();
            released->wait();
        });
    }
    // Held only once every worker is: work queued from now on waits.
    started->wait();
}

PoolHold::~PoolHold() {
    release();
}

void PoolHold::release() {
    m_released->countDown();
}

} // namespace vantora::test
