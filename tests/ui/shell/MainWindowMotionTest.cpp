#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QVariantAnimation>

#include "account/AccountSession.h"
#include "platform/MotionPreference.h"
#include "support/RunTask.h"
#include "ui/kit/Motion.h"
#include "ui/shell/MainWindow.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

TEST(MainWindowMotionTest, SigningOutFadesTheGateInWithTheStateChangeSpringOrTheShortEase) {
    for (const bool reduced : {false, true}) {
        test::ShellFixture fixture;
        fixture.services->motion().setReduced(reduced);
        MainWindow window(*fixture.services);
        window.show();
        EXPECT_EQ(window.pageMotion(), nullptr);

        test::runTask(fixture.services->account().signOut());
        QVariantAnimation* motion = window.pageMotion();
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
        const MotionToken& token = Motion::forStateChange(reduced);
        EXPECT_EQ(motion->duration(), token.durationMs());
        EXPECT_EQ(motion->easingCurve().type(), token.easingCurve().type());
        // Only the opacity moves: the gate fades in, in place.
        ASSERT_NE(qobject_cast<QGraphicsOpacityEffect*>(window.gate()->graphicsEffect()), nullptr);
        motion->setCurrentTime(motion->duration());
        EXPECT_EQ(window.gate()->graphicsEffect(), nullptr);
    }
}

} // namespace
} // namespace vantora
