/*
 * Checks that an Observable signals once for a real change, and that nested batches hold the
 * signal back until the outermost one ends.
 */
#include <gtest/gtest.h>

#include "platform/Observable.h"

namespace vantora {
namespace {

class Counter : public Observable {
public:
    bool setValue(int value) { return setIfChanged(m_value, value); }

private:
    int m_value = 0;
};

TEST(ObservableTest, TellsRealChangesOnceAndABatchOnceAtItsEnd) {
    Counter counter;
    int told = 0;
    // Signal and receiver live on one thread, so the lambda runs inside setValue and the count is
    // current when it returns.
    QObject::connect(&counter, &Observable::changed, &counter, [&told] { ++told; });

    EXPECT_FALSE(counter.setValue(0));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(counter.setValue(1));
    EXPECT_EQ(told, 1);

    {
        const Observable::BatchGuard outer(counter);
        {
            const Observable::BatchGuard inner(counter);
            counter.setValue(2);
            counter.setValue(3);
        }
        EXPECT_EQ(told, 1) << "an inner batch waits for the outer one";
        counter.setValue(4);
    }
    EXPECT_EQ(told, 2);

    {
        const Observable::BatchGuard unchanged(counter);
        // The value is already 4 from the batch before.
        counter.setValue(4);
    }
    EXPECT_EQ(told, 2) << "a batch without a real change tells nothing";
}

} // namespace
} // namespace vantora
