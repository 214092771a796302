#include "platform/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace vantora {

int usableCores() {
    // The set is grown until it holds every processor the kernel knows, for machines past the
    // fixed size of cpu_set_t.
    for (size_t processors = CPU_SETSIZE; processors <= 65536; processors *= 2) {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (set == nullptr) {
            break;
        }
        const size_t bytes = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(bytes, set);
        const int read = sched_getaffinity(0, bytes, set);
        const int count = read == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read == 0) {
            return std::max(count, 1);
        }
        if (errno != EINVAL) {
            break;
        }
    }
    return int(std::max(std::thread::hardware_concurrency(), 1U));
}

} // namespace vantora
