#include "platform/HeapPages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>

#include <QByteArray>
#include <QFile>
#include <QList>

namespace vantora {

namespace {

// glibc lays each heap other than the main thread's on a boundary of its reservation, 64 MiB on
// 64-bit systems; the main thread's grows by brk and is named [heap] in the process's map.
constexpr std::uintptr_t heapReservation = std::uintptr_t(64) << 20;

// Whether the memory at `at` lies in an unnamed mapping that starts on a reservation's
// boundary, as a thread's heap does.
bool inThreadHeap(std::uintptr_t at) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The system gives the file no length, so it is read until a line comes empty.
    for (QByteArray line = maps.readLine(); !line.isEmpty(); line = maps.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        bool fromRead = false;
        bool toRead = false;
        const std::uintptr_t from = range.value(0).toULongLong(&fromRead, 16);
        const std::uintptr_t to = range.value(1).toULongLong(&toRead, 16);
        if (fromRead && toRead && from <= at && at < to) {
            return fields.size() == 5 && from % heapReservation == 0;
        }
    }
    return false;
}

// The C library trims a thread's heap only when a free there comes to 64 KiB, and malloc_trim
// leaves such a heap's top alone: each thread's heap that took large steps lends a block of that
// size, whose free from any thread trims it.
constexpr std::size_t trimmingBytes = std::size_t(64) << 10;

struct TrimmingBlocks {
    std::mutex lock;
    // Whether the heaps grow in large steps now; a heap lends a block only then.
    bool stepsLarge = false;
    std::vector<void*> blocks;
};

TrimmingBlocks& trimmingBlocks() {
    static TrimmingBlocks kept;
    return kept;
}

} // namespace

void HeapPages::growInLargeStepsKeepingOneFree() {
    if (!cLibraryHeaps) {
        return;
    }
    {
        const std::lock_guard<std::mutex> held(trimmingBlocks().lock);
        trimmingBlocks().stepsLarge = true;
    }
    mallopt(M_TOP_PAD, growthBytes);
}

void HeapPages::growInSmallStepsGivingBackTheFree() {
    if (!cLibraryHeaps) {
        return;
    }
    mallopt(M_TOP_PAD, usualGrowthBytes);
    std::vector<void*> lent;
    {
        const std::lock_guard<std::mutex> held(trimmingBlocks().lock);
        trimmingBlocks().stepsLarge = false;
        lent.swap(trimmingBlocks().blocks);
    }
    for (void* block : lent) {
        std::free(block);
    }
    malloc_trim(0);
}

void HeapPages::largeForThisThread() {
    thread_local bool asked = false;
    if (!cLibraryHeaps || asked) {
        return;
    }
    asked = true;
    void* const block = std::malloc(64);
    if (block == nullptr) {
        return;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    if (!inThreadHeap(at)) {
        return;
    }
    // Advice the system refuses (large pages switched off) leaves small pages, as before.
    ::madvise(reinterpret_cast<void*>(at & ~(heapReservation - 1)), heapReservation,
              MADV_HUGEPAGE);
    void* const lent = std::malloc(trimmingBytes);
    if (lent == nullptr) {
        return;
    }
    {
        const std::lock_guard<std::mutex> held(trimmingBlocks().lock);
        if (trimmingBlocks().stepsLarge) {
            trimmingBlocks().blocks.push_back(lent);
            return;
        }
    }
    std::free(lent);
}

} // namespace vantora
