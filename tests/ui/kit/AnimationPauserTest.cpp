/*
 * Follows an endless animation through showing, minimizing and hiding, checking that
 * AnimationPauser pauses and resumes it with its widget's visibility. The state is read straight
 * after each change, with no turn of the event loop between.
 */
#include <gtest/gtest.h>

#include <QVariantAnimation>
#include <QWidget>

#include "ui/kit/AnimationPauser.h"

namespace vantora {
namespace {

TEST(AnimationPauserTest, AnEndlessAnimationRunsOnlyWhileItsWidgetIsOnScreen) {
    QWidget window;
    auto* spinner = new QWidget(&window);
    auto* turn = new QVariantAnimation(spinner);
    turn->setStartValue(0.0);
    turn->setEndValue(1.0);
    turn->setDuration(900);
    // A loop count of -1 never runs out, so the animation cannot reach Stopped by itself.
    turn->setLoopCount(-1);
    turn->start();
    new AnimationPauser(turn, spinner);
    // Made before its window shows, it waits.
    EXPECT_EQ(turn->state(), QAbstractAnimation::Paused);
    window.show();
    EXPECT_EQ(turn->state(), QAbstractAnimation::Running);
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(turn->state(), QAbstractAnimation::Paused);
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(turn->state(), QAbstractAnimation::Running);
    spinner->hide();
    EXPECT_EQ(turn->state(), QAbstractAnimation::Paused);
    spinner->show();
    EXPECT_EQ(turn->state(), QAbstractAnimation::Running);
    // An animation stopped by its owner stays stopped.
    turn->stop();
    // The same hide and show would resume a paused animation.
    window.hide();
    window.show();
    EXPECT_EQ(turn->state(), QAbstractAnimation::Stopped);
}

} // namespace
} // namespace vantora
