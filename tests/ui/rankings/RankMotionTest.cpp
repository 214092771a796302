/*
 * Checks when rank widgets animate and what they show before, during and after. The animated tests
 * start a change, look at the state at once, then run the event loop through a shared helper until
 * the view settles. Reduced motion still counts as a change in progress; it only takes away the
 * movement.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "ui/domain/RankBadge.h"
#include "ui/domain/RankDelta.h"
#include "ui/domain/RankTrend.h"

namespace vantora {
namespace {

// Runs events until the view's change-over has ended.
template<typename View>
bool rankMotionSettles(const View& view) {
    // The five second limit turns an animation that never ends into a failed assertion instead of
    // a hung test run.
    QDeadlineTimer deadline(5000);
    while (view.isChanging() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !view.isChanging();
}

TEST(RankMotionTest, AGainRisesInALossDropsInAndReducedMotionOnlyFades) {
    struct Case {
        qint64 change;
        double progress;
        bool moves;
        double offset;
    };
    // The offset starts at 6 and shrinks evenly with progress, so half way it is 6 * (1 - 0.5) =
    // 3. Its sign follows the change but its size does not: +4 starts at 6 and -2 at -6. No change
    // or no movement gives 0.
    for (const Case& c : {Case{4, 0, true, 6}, Case{4, 0.5, true, 3}, Case{4, 1, true, 0},
                          Case{-2, 0, true, -6}, Case{-2, 0, false, 0}, Case{0, 0, true, 0}}) {
        EXPECT_DOUBLE_EQ(RankDelta::arrivalOffset(c.change, c.progress, c.moves), c.offset)
            << c.change << " " << c.progress << " " << c.moves;
    }

    for (const bool reduced : {false, true}) {
        QWidget host;
        // The host owns the delta and deletes it at the end of each round.
        auto* delta = new RankDelta(0, true, &host);
        host.show();
        // Showing the host shows its children unless they were hidden explicitly, so a delta of
        // zero has to keep itself hidden.
        EXPECT_FALSE(delta->isVisible());
        delta->setChange(3, reduced);
        EXPECT_TRUE(delta->isVisible());
        EXPECT_TRUE(delta->isChanging());
        ASSERT_TRUE(rankMotionSettles(*delta));
        // Going back to no change fades the old one out, then gives the room back.
        delta->setChange(0, reduced);
        EXPECT_TRUE(delta->isVisible());
        ASSERT_TRUE(rankMotionSettles(*delta));
        EXPECT_FALSE(delta->isVisible());
        EXPECT_EQ(delta->sizeHint(), QSize(0, 0));
    }
}

TEST(RankMotionTest, ANewRankRollsItsTextInUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        RankBadge badge(12, true, false);
        badge.show();
        // Setting the rank it already shows must not start an animation.
        badge.setRank(12, true, reduced);
        EXPECT_FALSE(badge.isChanging());
        badge.setRank(3, true, reduced);
        // The text is the new rank at once, while the animation is still running.
        EXPECT_EQ(badge.text(), QStringLiteral("#3"));
        EXPECT_TRUE(badge.isChanging());
        EXPECT_EQ(badge.textRolls(), !reduced);
        ASSERT_TRUE(rankMotionSettles(badge));
    }
}

TEST(RankMotionTest, ATrendMovesOnlyFromADifferentChangeShownBefore) {
    const QList<RankPoint> history{{QStringLiteral("2024-03-01"), QStringLiteral("us"),
                                    QStringLiteral("habit"), 12},
                                   {QStringLiteral("2024-03-02"), QStringLiteral("us"),
                                    QStringLiteral("habit"), 9}};
    struct Case {
        std::optional<qint64> before;
        bool moves;
    };
    // The history goes from 12 to 9, a gain of 3. Only -4 animates: it was visible before and
    // differs from 3. No earlier value and an earlier 0 both mean that no delta was shown, and an
    // earlier 3 is the same as now.
    for (const Case& c : {Case{std::nullopt, false}, Case{3, false}, Case{0, false}, Case{-4, true}}) {
        RankTrend trend(history, c.before, false);
        EXPECT_EQ(trend.change(), 3);
        ASSERT_TRUE(trend.delta());
        EXPECT_EQ(trend.delta()->change(), 3);
        // The -99 only stands for "no earlier value" in the failure message.
        EXPECT_EQ(trend.delta()->isChanging(), c.moves) << c.before.value_or(-99);
    }
}

} // namespace
} // namespace vantora
