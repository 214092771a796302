/*
 * Drives RateLimiter with a manual clock, so that minutes of waiting pass without real delay. Each
 * test starts requests as coroutines that run until they are admitted or have to wait, then moves
 * the clock and reads the time at which each got through. The cases cover the one-minute window,
 * penalties, cancellation, the end of the limiter during a wait, and the time budget.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "model/RateLimiter.h"
#include "platform/Error.h"
#include "platform/ManualClock.h"

namespace vantora {
namespace {

class RateLimiterTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&clock); }
    // The clock is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Starts an acquire and records the virtual time at which it was admitted (or -1 when it
    // was cancelled).
    QCoro::Task<void> admitted(RateLimiter* limiter, double* at, CancellationToken token = {}) {
        // The target keeps the 0 it was given for as long as the request waits, so tests can tell
        // waiting (0), admitted (above 0) and cancelled (-1) apart. It is written through a
        // pointer and must outlive the wait.
        try {
            co_await limiter->acquire(token);
            *at = clock.uptime();
        } catch (const CancelledError&) {
            *at = -1;
        }
    }

    ManualClock clock;
};

TEST_F(RateLimiterTest, TheRequestAfterAFullWindowWaitsForTheOldestToAgeOut) {
    RateLimiter limiter(15);
    const double start = clock.uptime();
    // All 16 slots exist before their addresses are handed out; a vector that grew in the loop
    // could leave the coroutines with dangling pointers.
    std::vector<double> times(16, 0.0);
    std::vector<QCoro::Task<void>> tasks;
    for (auto& at : times) {
        tasks.push_back(admitted(&limiter, &at));
    }
    for (int i = 0; i < 15; ++i) {
        EXPECT_DOUBLE_EQ(times[i], start) << i;
    }
    EXPECT_EQ(times[15], 0.0);
    // A waiting request is due 60.05 seconds after the oldest one, a little more than the window.
    // It is therefore still held at 60.04 and let in at 60.05.
    clock.advance(60.04);
    EXPECT_EQ(times[15], 0.0);
    clock.advance(0.01);
    EXPECT_NEAR(times[15] - start, 60.05, 1e-9);
}

TEST_F(RateLimiterTest, RpmBelowOneAdmitsOneRequestPerMinute) {
    for (int rpm : {0, -3}) {
        RateLimiter limiter(rpm);
        EXPECT_EQ(limiter.rpm(), 1);
        double first = 0, second = 0;
        auto a = admitted(&limiter, &first);
        auto b = admitted(&limiter, &second);
        EXPECT_GT(first, 0);
        EXPECT_EQ(second, 0);
        clock.advance(61);
        // The clock moved by 61, yet the recorded time is 60.05: the manual clock wakes a waiter
        // at its due time and not at the end of the step.
        EXPECT_NEAR(second - first, 60.05, 1e-9);
    }
}

TEST_F(RateLimiterTest, AStampExactlySixtySecondsOldNoLongerCounts) {
    RateLimiter limiter(1);
    double first = 0, second = 0;
    auto a = admitted(&limiter, &first);
    clock.advance(60.0);
    auto b = admitted(&limiter, &second);
    // A request that arrives at exactly 60 seconds finds the window free and goes at once; the
    // extra 0.05 applies only to one that had to wait.
    EXPECT_DOUBLE_EQ(second - first, 60.0);
}

// A client may go while one of its requests waits its turn, for the window or for a penalty: the
// wait ends with the limiter, never inside its destructor (where it would run on into callers
// being taken apart around it), and nothing of it is touched when the turn would have come, even
// when that turn comes before the end.
TEST_F(RateLimiterTest, AWaitEndsWithItsLimiterButNotInsideItsDestructor) {
    for (const bool penalized : {false, true}) {
        for (const bool turnFirst : {false, true}) {
            SCOPED_TRACE(std::string(penalized ? "a penalty" : "the window") +
                         (turnFirst ? ", its turn before the end" : ", the end first"));
            auto limiter = std::make_unique<RateLimiter>(1);
            double first = 0;
            double second = 0;
            auto a = admitted(limiter.get(), &first);
            if (penalized) {
                limiter->penalize(30);
            }
            // The single slot is taken, so this request waits in both variants; with the penalty
            // it has that to wait out as well.
            auto b = admitted(limiter.get(), &second);
            EXPECT_EQ(second, 0);
            limiter.reset();
            // Still 0 straight after the reset: the destructor has not resumed the waiting
            // coroutine.
            EXPECT_EQ(second, 0);
            if (turnFirst) {
                clock.advance(120);
            } else {
                QCoreApplication::processEvents();
            }
            // The wait ends as cancelled, whether the passing of its due time or a turn of the
            // event loop brings it about.
            EXPECT_EQ(second, -1);
            QCoreApplication::processEvents();
            clock.advance(120);
            EXPECT_EQ(second, -1);
        }
    }
}

TEST_F(RateLimiterTest, PenaltiesNeverShortenAndCountEveryEvent) {
    RateLimiter limiter(15);
    const double start = clock.uptime();
    limiter.penalize(45);
    clock.advance(1);
    limiter.penalize(10);
    // The second penalty would end at start + 11, so the earlier one, ending at start + 45,
    // stands. Both still count as throttled events.
    EXPECT_DOUBLE_EQ(limiter.penaltyUntil(), start + 45);
    EXPECT_EQ(limiter.throttledEvents(), 2);
}

TEST_F(RateLimiterTest, ARequestDuringAPenaltyWaitsItOutThenObeysTheWindow) {
    RateLimiter limiter(1);
    const double start = clock.uptime();
    double first = 0, second = 0;
    auto a = admitted(&limiter, &first);
    limiter.penalize(30);
    auto b = admitted(&limiter, &second);
    clock.advance(30);
    EXPECT_EQ(second, 0) << "the penalty is over but the window is still full";
    clock.advance(31);
    // The two waits overlap and are not added up: the penalty ends at 30 and the slot frees at
    // 60.05, counted from the start.
    EXPECT_NEAR(second - start, 60.05, 1e-9);
}

TEST_F(RateLimiterTest, CancellingAWaitRecordsNothing) {
    RateLimiter limiter(1);
    double first = 0, cancelled = 0, third = 0;
    auto a = admitted(&limiter, &first);
    CancellationToken token;
    auto b = admitted(&limiter, &cancelled, token);
    token.cancel();
    // The waiter is resumed within cancel() itself, without any step of the clock.
    EXPECT_EQ(cancelled, -1);
    clock.advance(60.05);
    auto c = admitted(&limiter, &third);
    EXPECT_NEAR(third - first, 60.05, 1e-9) << "the cancelled call took no slot";
}

TEST_F(RateLimiterTest, BudgetIsExhaustedOnlyAfterItsSeconds) {
    RateLimiter budgeted(15, 240.0);
    RateLimiter unbounded(15);
    // No request is ever made, so the budget runs from the construction of the limiter. Exactly
    // 240 seconds is still within it, and a limiter without a budget never runs out.
    clock.advance(240);
    EXPECT_FALSE(budgeted.budgetExhausted());
    clock.advance(0.001);
    EXPECT_TRUE(budgeted.budgetExhausted());
    clock.advance(1e6);
    EXPECT_FALSE(unbounded.budgetExhausted());
}

} // namespace
} // namespace vantora
