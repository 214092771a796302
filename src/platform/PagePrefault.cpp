#include "platform/PagePrefault.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace vantora {

bool PagePrefault::now(const void* at, qsizetype bytes) {
#ifdef MADV_POPULATE_WRITE
    if (at == nullptr || bytes <= 0) {
        return false;
    }
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(at) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(at) + std::uintptr_t(bytes);
    // The advice faults each page in as a write would, without writing, so a range another
    // thread is painting into keeps what it paints.
    return madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
#else
    Q_UNUSED(at);
    Q_UNUSED(bytes);
    return false;
#endif
}

bool PagePrefault::nowAndRead(const void* at, qsizetype bytes) {
    const bool laid = now(at, bytes);
    if (at == nullptr || bytes <= 0) {
        return laid;
    }
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto* first = static_cast<const volatile unsigned char*>(at);
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    // The first byte of the range, then the first byte of each page after it; read through a
    // volatile so the compiler keeps every read.
    unsigned char sum = first[0];
    for (std::uintptr_t next = (start & ~(page - 1)) + page; next < start + std::uintptr_t(bytes);
         next += page) {
        sum = static_cast<unsigned char>(sum + first[next - start]);
    }
    Q_UNUSED(sum);
    return laid;
}

} // namespace vantora
