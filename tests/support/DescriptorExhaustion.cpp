/*
 * Opens /dev/null until open fails, then gives the descriptors and the old limit back on release
 * or destruction.
 */
#include "support/DescriptorExhaustion.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace vantora::test {

DescriptorExhaustion::DescriptorExhaustion() {
    ::getrlimit(RLIMIT_NOFILE, &m_saved);
    rlimit lowered = m_saved;
    // A limit of 1024 drops to 256, while one of 128 stays.
    lowered.rlim_cur = std::min<rlim_t>(m_saved.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        m_held.push_back(fd);
    }
}

DescriptorExhaustion::~DescriptorExhaustion() {
    release();
}

void DescriptorExhaustion::release() {
    for (int fd : m_held) {
        ::close(fd);
    }
    // Emptied so that a second release closes nothing.
    m_held.clear();
    ::setrlimit(RLIMIT_NOFILE, &m_saved);
}

} // namespace vantora::test
