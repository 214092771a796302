/*
 * Counts the pages of an address range that are in memory, by asking the kernel through mincore,
 * which needs a page-aligned start.
 */
#include "support/ResidentPages.h"

#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace vantora::test {

ResidentPages ResidentPages::of(const void* at, qsizetype bytes) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(at) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(at) + std::uintptr_t(bytes);
    ResidentPages pages;
    // Rounded up so a partly covered last page counts: with 4096-byte pages, 100 bytes starting
    // 4090 into a page give (4190 + 4095) / 4096 = 2.
    pages.total = qsizetype((to - from + page - 1) / page);
    std::vector<unsigned char> held(size_t(pages.total), 0);
    if (mincore(reinterpret_cast<void*>(from), to - from, held.data()) != 0) {
        return pages;
    }
    pages.resident = 0;
    for (const unsigned char each : held) {
        // Only the lowest bit tells residency; mincore leaves the others undefined.
        pages.resident += (each & 1) != 0 ? 1 : 0;
    }
    return pages;
}

} // namespace vantora::test
