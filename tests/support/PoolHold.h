#pragma once

#include <memory>

class QThreadPool;

namespace vantora::test {

class Latch;

// Keeps every worker of the program's worker pool busy until released, so work that code hands
// to the pool waits there: a test sees the moment while the work is under way, instead of
// racing it to that moment. Another pool, such as Qt's global one, may be named instead.
class PoolHold {
public:
    PoolHold();
    explicit PoolHold(QThreadPool& pool);
    ~PoolHold();
    PoolHold(const PoolHold&) = delete;
    PoolHold& operator=(const PoolHold&) = delete;

    // Lets the held workers go; the work that waited runs.
    void release();

private:
    std::shared_ptr<Latch> m_released;
};

} // namespace vantora::test
