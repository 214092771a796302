#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include "platform/UsableCores.h"

namespace vantora {
namespace {

// However many cores the process may use, the pool leaves one of them to the window's thread,
// and a process pinned to one core still has a worker.
TEST(WorkerPoolTest, LeavesOneCoreToTheWindowsThreadAndKeepsAWorker) {
    const struct {
        int cores;
        int workers;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {8, 7}, {64, 63}};
    for (const auto& each : cases) {
        EXPECT_EQ(workersForCores(each.cores), each.workers) << each.cores << " cores";
    }
    EXPECT_EQ(workerPool()->maxThreadCount(), workersForCores(usableCores()));
}

} // namespace
} // namespace vantora
