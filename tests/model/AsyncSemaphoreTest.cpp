#include <gtest/gtest.h>

#include "model/Concurrency.h"

namespace vantora {
namespace {

QCoro::Task<void> take(AsyncSemaphore* semaphore, QList<int>* order, int id) {
    co_await semaphore->wait();
    order->append(id);
}

TEST(AsyncSemaphoreTest, ZeroPermitsBehaveAsOne) {
    AsyncSemaphore semaphore(0);
    QList<int> order;
    auto a = take(&semaphore, &order, 1);
    auto b = take(&semaphore, &order, 2);
    EXPECT_EQ(order, QList<int>{1});
    EXPECT_EQ(semaphore.waiting(), 1);
    semaphore.signal();
    EXPECT_EQ(order, (QList<int>{1, 2}));
}

TEST(AsyncSemaphoreTest, SignalHandsThePermitStraightToTheWaiter) {
    AsyncSemaphore semaphore(2);
    QList<int> order;
    auto a = take(&semaphore, &order, 1);
    auto b = take(&semaphore, &order, 2);
    auto c = take(&semaphore, &order, 3);
    EXPECT_EQ(order, (QList<int>{1, 2}));
    semaphore.signal();
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_EQ(semaphore.permits(), 0);
}

TEST(AsyncSemaphoreTest, WaitersResumeInArrivalOrder) {
    AsyncSemaphore semaphore(1);
    QList<int> order;
    std::vector<QCoro::Task<void>> tasks;
    for (int id = 0; id < 4; ++id) {
        tasks.push_back(take(&semaphore, &order, id));
    }
    for (int i = 0; i < 3; ++i) {
        semaphore.signal();
    }
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3}));
}

TEST(AsyncSemaphoreTest, SignalWithoutWaitersRaisesPermitsAboveTheStart) {
    AsyncSemaphore semaphore(1);
    semaphore.signal();
    EXPECT_EQ(semaphore.permits(), 2);
    QList<int> order;
    auto a = take(&semaphore, &order, 1);
    auto b = take(&semaphore, &order, 2);
    EXPECT_EQ(order, (QList<int>{1, 2}));
}

} // namespace
} // namespace vantora
