#include <sched.h>

#include <gtest/gtest.h>

#include "platform/UsableCores.h"

namespace vantora {
namespace {

// Restores the process's own affinity when a case narrowed it.
class AffinityGuard {
public:
    AffinityGuard() { m_saved = sched_getaffinity(0, sizeof(m_set), &m_set) == 0; }
    ~AffinityGuard() {
        if (m_saved) {
            sched_setaffinity(0, sizeof(m_set), &m_set);
        }
    }
    const cpu_set_t& set() const { return m_set; }
    bool saved() const { return m_saved; }

private:
    cpu_set_t m_set{};
    bool m_saved = false;
};

TEST(UsableCoresTest, CountsTheProcessorsTheAffinityAllowsNotTheMachines) {
    AffinityGuard guard;
    ASSERT_TRUE(guard.saved());
    EXPECT_EQ(usableCores(), CPU_COUNT(&guard.set()));

    // Pinned to the first processor it may use, as `taskset -c N` would start it.
    int first = 0;
    while (!CPU_ISSET(first, &guard.set())) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    EXPECT_EQ(usableCores(), 1);
}

} // namespace
} // namespace vantora
