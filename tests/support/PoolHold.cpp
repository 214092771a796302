#include "support/PoolHold.h"

#include <QThreadPool>

#include "platform/WorkerPool.h"
#include "support/Latch.h"

namespace vantora::test {

PoolHold::PoolHold() : PoolHold(*workerPool()) {}

PoolHold::PoolHold(QThreadPool& held) : m_released(std::make_shared<Latch>()) {
    QThreadPool* pool = &held;
    const int workers = pool->maxThreadCount();
    auto started = std::make_shared<Latch>(workers);
    for (int worker = 0; worker < workers; ++worker) {
        pool->start([started, released = m_released] {
            started->countDown();
            // Held until the test lets go: a hold that ended by itself would let the work it
            // holds finish unseen. The bound outlasts every wait a test makes while holding.
            released->wait(std::chrono::minutes(10));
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
