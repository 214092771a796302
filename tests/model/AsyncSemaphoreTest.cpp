/*
 * Checks that AsyncSemaphore serves waiters in order and that signal() only schedules them.
 * Coroutines append their id to a shared list once they hold a permit, so the list shows who got
 * through and when. A coroutine runs at once up to its first suspension; after a signal it needs a
 * turn of the event loop, which runPending() or runTask() gives it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "model/Concurrency.h"
#include "platform/Async.h"
#include "support/RunTask.h"

namespace vantora {
namespace {

// With a free permit the id is appended before this call returns. The coroutine keeps only the
// pointers, so the semaphore and the list must outlive it.
QCoro::Task<void> take(AsyncSemaphore* semaphore, QList<int>* order, int id) {
    co_await semaphore->wait();
    order->append(id);
}

// Resumed waiters run on the next turn of the event loop.
void runPending() {
    QCoreApplication::processEvents();
}

TEST(AsyncSemaphoreTest, ZeroPermitsBehaveAsOne) {
    AsyncSemaphore semaphore(0);
    QList<int> order;
    auto a = take(&semaphore, &order, 1);
    auto b = take(&semaphore, &order, 2);
    EXPECT_EQ(order, QList<int>{1});
    EXPECT_EQ(semaphore.waiting(), 1);
    semaphore.signal();
    runPending();
    EXPECT_EQ(order, (QList<int>{1, 2}));
}

TEST(AsyncSemaphoreTest, SignalHandsThePermitStraightToTheWaiterAndReturnsAtOnce) {
    AsyncSemaphore semaphore(2);
    QList<int> order;
    auto a = take(&semaphore, &order, 1);
    auto b = take(&semaphore, &order, 2);
    auto c = take(&semaphore, &order, 3);
    EXPECT_EQ(order, (QList<int>{1, 2}));
    semaphore.signal();
    EXPECT_EQ(order, (QList<int>{1, 2})) << "the waiter must not run inside signal()";
    EXPECT_EQ(semaphore.waiting(), 0);
    // The permit passes to waiter 3 without ever counting as free, which is why the count stays 0
    // though nobody is waiting.
    EXPECT_EQ(semaphore.permits(), 0);
    // A newcomer between the signal and the waiter's turn finds no free permit.
    auto d = take(&semaphore, &order, 4);
    runPending();
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_EQ(semaphore.permits(), 0);
    EXPECT_EQ(semaphore.waiting(), 1);
    semaphore.signal();
    runPending();
    EXPECT_EQ(order, (QList<int>{1, 2, 3, 4}));
}

TEST(AsyncSemaphoreTest, WaitersResumeInArrivalOrder) {
    AsyncSemaphore semaphore(1);
    QList<int> order;
    std::vector<QCoro::Task<void>> tasks;
    // Id 0 takes the only permit and ids 1 to 3 queue, so three signals are enough for all four.
    for (int id = 0; id < 4; ++id) {
        tasks.push_back(take(&semaphore, &order, id));
    }
    for (int i = 0; i < 3; ++i) {
        semaphore.signal();
    }
    runPending();
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3}));
}

TEST(AsyncSemaphoreTest, SignalWithoutWaitersRaisesPermitsAboveTheStart) {
    AsyncSemaphore semaphore(1);
    // The starting number is no ceiling: 1 + 1 gives 2 permits, so both takers below pass without
    // waiting.
    semaphore.signal();
    EXPECT_EQ(semaphore.permits(), 2);
    QList<int> order;
    auto a = take(&semaphore, &order, 1);
    auto b = take(&semaphore, &order, 2);
    EXPECT_EQ(order, (QList<int>{1, 2}));
}

QCoro::Task<void> takeAndRelease(AsyncSemaphore* semaphore, int* done) {
    co_await semaphore->wait();
    ++*done;
    semaphore->signal();
}

TEST(AsyncSemaphoreTest, ALongQueueOfWaitersThatReleaseAtOnceDoesNotDeepenTheStack) {
    AsyncSemaphore semaphore(1);
    // Takes the only permit first, so that all the tasks below have to queue.
    test::runTask(semaphore.wait());
    constexpr int count = 100000;
    int done = 0;
    std::vector<QCoro::Task<void>> tasks;
    for (int i = 0; i < count; ++i) {
        tasks.push_back(takeAndRelease(&semaphore, &done));
    }
    // This one signal starts a chain in which each task wakes the next. If signal() resumed
    // waiters directly, the calls would nest 100000 deep.
    semaphore.signal();
    test::runTask(awaitAll(std::move(tasks)));
    EXPECT_EQ(done, count);
    // The last task finds no waiter, so its signal raises the count from 0 to 1.
    EXPECT_EQ(semaphore.permits(), 1);
}

} // namespace
} // namespace vantora
