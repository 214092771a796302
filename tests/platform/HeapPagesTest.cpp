#include "platform/HeapPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>

namespace vantora {
namespace {

// What the process's map says of the mapping holding `at`: its lines from the range on, up to
// the next mapping's.
QByteArray heapPagesMappingOf(std::uintptr_t at) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray found;
    bool inside = false;
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        const QList<QByteArray> range = line.split(' ').value(0).split('-');
        bool fromRead = false;
        bool toRead = false;
        const std::uintptr_t from = range.value(0).toULongLong(&fromRead, 16);
        const std::uintptr_t to = range.value(1).toULongLong(&toRead, 16);
        if (fromRead && toRead && range.size() == 2) {
            if (inside) {
                break;
            }
            inside = from <= at && at < to;
        }
        if (inside) {
            found += line;
        }
    }
    return found;
}

constexpr std::size_t heapPagesMiB = std::size_t(1) << 20;

// A figure of the process's status in bytes (the address space "VmSize:", the memory it holds
// "VmRSS:"); read without allocating, so that reading it takes nothing from the heap being
// watched. -1 when unread.
long heapPagesStatus(const char* field) {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char text[8192] = {};
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    const char* const found = length > 0 ? std::strstr(text, field) : nullptr;
    return found == nullptr ? -1 : std::strtol(found + std::strlen(field), nullptr, 10) * 1024;
}

// The most the address space grew by at one allocation while blocks the heap serves itself were
// allocated until it had grown by 8 MiB; the blocks are freed again.
long heapPagesLargestStep() {
    std::vector<void*> blocks;
    blocks.reserve(2048);
    const long start = heapPagesStatus("VmSize:");
    long last = start;
    long largest = 0;
    while (last - start < long(8 * heapPagesMiB) && blocks.size() < blocks.capacity()) {
        blocks.push_back(std::malloc(64 * 1024));
        const long now = heapPagesStatus("VmSize:");
        largest = std::max(largest, now - last);
        last = now;
    }
    for (void* block : blocks) {
        std::free(block);
    }
    return largest;
}

// A worker's heap is laid in large pages once the thread asks, where the system allows them.
TEST(HeapPagesTest, AWorkersHeapMayTakeLargePagesOnceAsked) {
    if (!HeapPages::cLibraryHeaps) {
        GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
    }
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly) || setting.readAll().contains("[never]")) {
        GTEST_SKIP() << "the system gives no large pages";
    }
    QByteArray before;
    QByteArray after;
    std::thread worker([&before, &after] {
        void* const block = std::malloc(64);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        before = heapPagesMappingOf(at);
        HeapPages::largeForThisThread();
        after = heapPagesMappingOf(at);
        std::free(block);
    });
    worker.join();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_FALSE(before.contains("hg")) << before.constData();
    // The mapping's flags name the advice.
    EXPECT_TRUE(after.contains("VmFlags:") && after.mid(after.indexOf("VmFlags:")).contains(" hg"))
        << after.constData();
}

// What a worker freed while the start read, kept at the top of its heap, goes back to the system
// once the start has read, though the worker frees nothing more.
TEST(HeapPagesTest, AWorkersHeapGivesBackWhatItFreedOnceTheStartHasRead) {
    if (!HeapPages::cLibraryHeaps) {
        GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
    }
    HeapPages::growInLargeStepsKeepingOneFree();
    std::thread worker([] {
        HeapPages::largeForThisThread();
        std::vector<void*> blocks(24 * heapPagesMiB / 4096);
        for (void*& block : blocks) {
            block = std::malloc(4096);
            std::memset(block, 1, 4096);
        }
        for (void* block : blocks) {
            std::free(block);
        }
    });
    worker.join();
    const long heldWhileReading = heapPagesStatus("VmRSS:");
    HeapPages::growInSmallStepsGivingBackTheFree();
    const long heldAfter = heapPagesStatus("VmRSS:");
    EXPECT_GE(heldWhileReading - heldAfter, long(16 * heapPagesMiB))
        << heldWhileReading << " bytes held before, " << heldAfter << " after";
}

// What the start freed at the top of the main thread's heap, kept there while the start reads,
// goes back to the system once it has read.
TEST(HeapPagesTest, TheHeapKeepsNoLargeStepFreeOnceTheStartHasRead) {
    if (!HeapPages::cLibraryHeaps) {
        GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
    }
    HeapPages::growInLargeStepsKeepingOneFree();
    // Blocks too large for the C library's per-thread caches, freed back into the heap's top.
    std::vector<void*> blocks(40 * heapPagesMiB / 4096);
    for (void*& block : blocks) {
        block = std::malloc(4096);
    }
    for (void* block : blocks) {
        std::free(block);
    }
    const std::size_t keptWhileReading = mallinfo2().keepcost;
    HeapPages::growInSmallStepsGivingBackTheFree();
    const std::size_t keptAfter = mallinfo2().keepcost;
    EXPECT_GE(keptWhileReading, 16 * heapPagesMiB);
    EXPECT_LT(keptAfter, heapPagesMiB);
}

// While the start reads, the heap takes memory from the system a large step at a time; once it
// has read, a step is about what an allocation asks, so that a limit on the address space is met
// by what is allocated, not a large step before it.
TEST(HeapPagesTest, TheHeapGrowsInLargeStepsOnlyWhileTheStartReads) {
    if (!HeapPages::cLibraryHeaps) {
        GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
    }
    HeapPages::growInLargeStepsKeepingOneFree();
    EXPECT_GE(heapPagesLargestStep(), long(16 * heapPagesMiB));
    HeapPages::growInSmallStepsGivingBackTheFree();
    EXPECT_LT(heapPagesLargestStep(), long(heapPagesMiB));
}

} // namespace
} // namespace vantora
