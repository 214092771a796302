#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vantora::test {

// A count that server threads bring down and others wait on, so a fake can hold an answer
// until the event a test is about has happened (another request arrived, the caller gave up)
// rather than hoping a delay was long enough.
class Latch {
public:
    explicit Latch(int count = 1);

    void countDown();
    bool isOpen() const;
    // Waits until the count reaches zero; false when it has not within the bound, which is there
    // only so that a broken test ends instead of hanging. A minute, as for the tests' own waits:
    // on a loaded machine a healthy test's event can be seconds away.
    bool wait(std::chrono::milliseconds bound = std::chrono::minutes(1));

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count;
};

} // namespace vantora::test
