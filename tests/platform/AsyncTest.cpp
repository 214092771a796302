/*
 * Drives the coroutine helpers with a clock that moves only when a test advances it, so waits of
 * many seconds end at once and at exact times. A QCoro task runs as soon as it is called and stops
 * at its first wait; each test therefore keeps the task, advances the clock or acts on a token or
 * channel, then checks what the coroutine wrote through its pointers. The last two tests stand
 * outside the fixture, and the real sleep among them needs a running event loop.
 */
#include <gtest/gtest.h>

#include "platform/Async.h"
#include "platform/AsyncChannel.h"
#include "platform/Error.h"
#include "platform/ManualClock.h"
#include "support/RunTask.h"

namespace vantora {
namespace {

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&clock); }
    // The clock dies with the fixture, so the global pointer to it has to be cleared first.
    void TearDown() override { Clock::setCurrent(nullptr); }
    ManualClock clock;
};

// Leaves 0 in state while asleep, 1 after a full sleep and 2 after a cancel; state must outlive
// the task.
QCoro::Task<void> sleepThenMark(double seconds, CancellationToken token, int* state) {
    try {
        co_await sleepFor(seconds, token);
        *state = 1;
    } catch (const CancelledError&) {
        *state = 2;
    }
}

TEST_F(AsyncTest, SleepEndsOnlyWhenVirtualTimeReachesTheDeadline) {
    int state = 0;
    auto task = sleepThenMark(10.0, CancellationToken(), &state);
    clock.advance(9.99);
    EXPECT_EQ(state, 0);
    clock.advance(0.01);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(AsyncTest, CancellingASleepEndsItWithCancelledErrorAndDropsItsTimer) {
    int state = 0;
    CancellationToken token;
    auto task = sleepThenMark(10.0, token, &state);
    // The sleeper resumes inside cancel: state is already 2 with no advance of the clock.
    token.cancel();
    EXPECT_EQ(state, 2);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(AsyncTest, SleepOnAnAlreadyCancelledTokenFailsAtOnce) {
    int state = 0;
    CancellationToken token;
    token.cancel();
    auto task = sleepThenMark(10.0, token, &state);
    EXPECT_EQ(state, 2);
}

TEST_F(AsyncTest, TimersFireInDeadlineOrderAndSeeTheirOwnTime) {
    QList<double> seen;
    // Started in reverse order and passed in one advance of 10, the callbacks must still read 2
    // and 5, not 10, so the clock has to stop at each deadline.
    clock.startTimer(5.0, [&] { seen.append(clock.uptime()); });
    clock.startTimer(2.0, [&] { seen.append(clock.uptime()); });
    const double start = clock.uptime();
    clock.advance(10.0);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_DOUBLE_EQ(seen[0] - start, 2.0);
    EXPECT_DOUBLE_EQ(seen[1] - start, 5.0);
    EXPECT_EQ(clock.now(), ManualClock().now().addSecs(10));
}

QCoro::Task<int> valueAfter(double seconds, int value) {
    co_await sleepFor(seconds);
    if (value < 0) {
        throw Error(QStringLiteral("negative"));
    }
    co_return value;
}

TEST_F(AsyncTest, AwaitAllKeepsOrderAndRethrowsTheFirstFailureAfterAllEnd) {
    std::vector<QCoro::Task<int>> tasks;
    // The first task ends last, at 3 s against 1 s, so the expected {1, 2} follows the tasks'
    // positions, not their finishing order.
    tasks.push_back(valueAfter(3, 1));
    tasks.push_back(valueAfter(1, 2));
    QList<int> results;
    bool done = false;
    // The pointers come in as parameters because the coroutine's frame keeps those, while captures
    // would stay in the lambda object.
    auto collect = [](std::vector<QCoro::Task<int>> tasks, QList<int>* out,
                      bool* done) -> QCoro::Task<void> {
        *out = co_await awaitAll(std::move(tasks));
        *done = true;
    };
    auto task = collect(std::move(tasks), &results, &done);
    clock.advance(3);
    ASSERT_TRUE(done);
    EXPECT_EQ(results, (QList<int>{1, 2}));

    std::vector<QCoro::Task<int>> failing;
    failing.push_back(valueAfter(1, -1));
    failing.push_back(valueAfter(2, 5));
    QString message;
    auto guarded = [](std::vector<QCoro::Task<int>> tasks, QString* message) -> QCoro::Task<void> {
        try {
            co_await awaitAll(std::move(tasks));
        } catch (const Error& error) {
            *message = error.message();
        }
    };
    auto second = guarded(std::move(failing), &message);
    clock.advance(1);
    EXPECT_TRUE(message.isEmpty()) << "waits for the slower task";
    clock.advance(1);
    EXPECT_EQ(message, QStringLiteral("negative"));
}

TEST_F(AsyncTest, FireAndForgetHandsFailuresToTheHandler) {
    QString failure;
    // The empty continuation drops the int; an exception skips it and reaches the handler.
    fireAndForget(valueAfter(1, -1).then([](int) {}), [&](const QString& m) { failure = m; });
    clock.advance(1);
    EXPECT_EQ(failure, QStringLiteral("negative"));
}

TEST_F(AsyncTest, ChannelDeliversInOrderAndEndsWhenClosed) {
    AsyncChannel<int> channel;
    QList<int> received;
    bool ended = false;
    auto reader = [](AsyncChannel<int>* channel, QList<int>* out,
                     bool* ended) -> QCoro::Task<void> {
        // Tests whether a value is present, so a sent 0 would not end the loop; only the closed
        // channel's empty result does.
        while (auto value = co_await channel->receive()) {
            out->append(*value);
        }
        *ended = true;
    };
    // Sent before there is a reader, so the channel has to keep it.
    channel.send(1);
    auto task = reader(&channel, &received, &ended);
    channel.send(2);
    channel.send(3);
    EXPECT_EQ(received, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(ended);
    channel.close();
    channel.send(4);
    EXPECT_TRUE(ended);
    EXPECT_EQ(received, (QList<int>{1, 2, 3}));
}

TEST(SystemClockTest, RealSleepWaitsOnTheEventLoop) {
    const double start = Clock::current().uptime();
    test::runTask(sleepFor(0.05));
    // Leaves 5 ms for a timer that fires slightly early.
    EXPECT_GE(Clock::current().uptime() - start, 0.045);
}

TEST(LocalDayTest, TodayIsTheLocalCalendarDay) {
    // 06:30 UTC on 2 March is still 1 March in the pinned Pacific time zone.
    const QDateTime utc(QDate(2026, 3, 2), QTime(6, 30), Qt::UTC);
    // Eight hours behind UTC, 06:30 becomes 22:30 on the day before.
    EXPECT_EQ(localDayString(utc), QStringLiteral("2026-03-01"));
}

} // namespace
} // namespace vantora
