#include "platform/HeapPages.h"

#include <cstdint>
#include <cstdlib>
#include <thread>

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

// A worker's heap is laid in large pages once the thread asks, where the system allows them.
TEST(HeapPagesTest, AWorkersHeapMayTakeLargePagesOnceAsked) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
#endif
#endif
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

} // namespace
} // namespace vantora
