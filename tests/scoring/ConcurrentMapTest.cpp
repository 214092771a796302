/*
 * Runs concurrentMap against a clock that moves only when told to, and checks that results keep
 * input order, that the limit holds and that a failing element costs only its own slot. The
 * fixture installs its clock as the current one, so a sleeping transform wakes when the test
 * advances time. run() does this until no sleep is pending and then collects the outcomes, while
 * slowDouble records in the shared probe how the transforms overlapped.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Async.h"
#include "platform/ManualClock.h"
#include "platform/ConcurrentMap.h"
#include "support/RunTask.h"

namespace vantora {
namespace {

// Sleeps the element's seconds of virtual time and answers it doubled; records how many
// transforms run at once and the order in which they finish.
struct Probe {
    int running = 0;
    int widest = 0;
    std::vector<int> finished;
};

QCoro::Task<int> slowDouble(Probe* probe, int seconds) {
    probe->running += 1;
    probe->widest = std::max(probe->widest, probe->running);
    co_await sleepFor(seconds);
    // Lowered before the throw below, so a failing element does not leave the count too high for
    // the ones that start after it.
    probe->running -= 1;
    probe->finished.push_back(seconds);
    if (seconds == 99) {
        throw std::runtime_error("boom");
    }
    co_return seconds * 2;
}

class ConcurrentMapTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&clock); }
    // The current clock is a plain pointer to a fixture member, so it has to be cleared before
    // that member is destroyed.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Runs the map while moving virtual time on, one second per pending sleep.
    QList<MapOutcome<int>> run(QList<int> items, int limit,
                               std::function<void(int, int)> progress = {}) {
        auto task = concurrentMap(items, limit, std::move(progress),
                                  [this](int seconds) { return slowDouble(&probe, seconds); });
        // QCoro tasks start running when called, so the first sleeps are already pending here. A
        // finished element can let the next one start and sleep, so the count is read again on
        // each pass.
        while (clock.pendingTimers() > 0) {
            clock.advance(1);
        }
        return test::runTask(std::move(task));
    }

    ManualClock clock;
    Probe probe;
};

TEST_F(ConcurrentMapTest, AnswersInInputOrderWhateverOrderTheyFinishIn) {
    std::vector<std::pair<int, int>> reports;
    // With two at a time, these finish in the order 1, 0, 3, 2.
    const auto results =
        run({2, 1, 3, 1}, 2, [&](int done, int total) { reports.emplace_back(done, total); });
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].value(), 4);
    EXPECT_EQ(results[1].value(), 2);
    EXPECT_EQ(results[2].value(), 6);
    EXPECT_EQ(results[3].value(), 2);
    // These are seconds slept, not indexes. The first 1 ends at second 1 and lets the 3 start; the
    // 2 ends at second 2 and lets the last 1 start, which ends at second 3, ahead of the 3 at
    // second 4.
    EXPECT_EQ(probe.finished, (std::vector<int>{1, 2, 1, 3}));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(probe.widest, 2);
}

TEST_F(ConcurrentMapTest, LimitsBelowTwoRunOneAtATimeAndWideLimitsRunAll) {
    for (int limit : {0, 1, -3}) {
        // widest only rises, so without a fresh probe a run would be judged by the widest run
        // before it.
        probe = {};
        run({1, 1, 1}, limit);
        EXPECT_EQ(probe.widest, 1) << limit;
    }
    probe = {};
    run({1, 1, 1}, 10);
    EXPECT_EQ(probe.widest, 3);
}

TEST_F(ConcurrentMapTest, AFailureCostsOnlyItsOwnEntry) {
    int calls = 0;
    const auto results = run({1, 2, 99, 1, 2}, 2, [&](int, int) { ++calls; });
    ASSERT_EQ(results.size(), 5);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_TRUE(results[i].isSuccess()) << i;
    }
    EXPECT_FALSE(results[2].isSuccess());
    EXPECT_THROW(results[2].value(), std::runtime_error);
    // The failed element reports progress too, so the count still reaches the total of five.
    EXPECT_EQ(calls, 5);
}

TEST_F(ConcurrentMapTest, EmptyInputNeverReportsProgress) {
    bool called = false;
    EXPECT_TRUE(run({}, 2, [&](int, int) { called = true; }).isEmpty());
    EXPECT_FALSE(called);
}

TEST_F(ConcurrentMapTest, TransformsThatNeverSuspendStillFillEverySlot) {
    // With no sleep there is no timer to advance, so the task goes straight to runTask. The throw
    // happens inside a coroutine, so it is kept in the returned task and surfaces when that is
    // awaited.
    auto task = concurrentMap(QList<int>{1, 2, 3}, 2, {}, [](int n) -> QCoro::Task<void> {
        if (n == 2) {
            throw std::runtime_error("two");
        }
        co_return;
    });
    const auto results = test::runTask(std::move(task));
    ASSERT_EQ(results.size(), 3);
    EXPECT_TRUE(results[0].isSuccess());
    EXPECT_FALSE(results[1].isSuccess());
    EXPECT_TRUE(results[2].isSuccess());
}

TEST_F(ConcurrentMapTest, ATransformThatThrowsBeforeGivingATaskCostsOnlyItsElement) {
    // A plain function, not a coroutine: its throw leaves the call itself, before there is a task
    // to await.
    auto transform = [](int n) {
        if (n == 2) {
            throw std::runtime_error("refused");
        }
        return sleepFor(1);
    };
    auto task = concurrentMap(QList<int>{1, 2, 3}, 2, {}, transform);
    while (clock.pendingTimers() > 0) {
        clock.advance(1);
    }
    const auto results = test::runTask(std::move(task));
    ASSERT_EQ(results.size(), 3);
    EXPECT_TRUE(results[0].isSuccess());
    EXPECT_THROW(results[1].value(), std::runtime_error);
    EXPECT_TRUE(results[2].isSuccess());
}

} // namespace
} // namespace vantora
