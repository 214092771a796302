#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>

#include "platform/BatchedDeletion.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

// Objects handed over in one turn live to its end and go together; one that its parent took
// first is passed over, and a later turn's objects still go (the batch does not stick).
TEST(BatchedDeletionTest, DeletesEachTurnsObjectsAfterTheTurnSkippingOnesAlreadyGone) {
    for (int turn = 0; turn < 2; ++turn) {
        auto* parent = new QObject;
        auto* child = new QObject(parent);
        QPointer<QObject> first(new QObject);
        QPointer<QObject> second(parent);
        QPointer<QObject> third(child);
        deleteAfterThisTurn(first);
        deleteAfterThisTurn(child);
        deleteAfterThisTurn(parent);
        deleteAfterThisTurn(nullptr);
        EXPECT_TRUE(first && second && third) << "turn " << turn;

        delete parent;
        EXPECT_TRUE(test::waitUntil([&] { return first.isNull(); })) << "turn " << turn;
        EXPECT_TRUE(third.isNull());
    }
}

} // namespace
} // namespace vantora
