#pragma once

#include <vector>

#include <sys/resource.h>

namespace vantora::test {

// Uses up every descriptor the process may open until released, under a lowered limit so that
// it takes few.
class DescriptorExhaustion {
public:
    DescriptorExhaustion();
    ~DescriptorExhaustion();
    DescriptorExhaustion(const DescriptorExhaustion&) = delete;
    DescriptorExhaustion& operator=(const DescriptorExhaustion&) = delete;

    void release();

private:
    rlimit m_saved{};
    std::vector<int> m_held;
};

} // namespace vantora::test
