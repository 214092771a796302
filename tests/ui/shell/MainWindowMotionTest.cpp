#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QVariantAnimation>

#include "account/AccountSession.h"
#include "account/SignInFlow.h"
#include "platform/MotionPreference.h"
#include "support/RunTask.h"
#include "support/WarningWatch.h"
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

// A sign-in sheet coming up while the gate still fades in blurs the pages as a whole: the fade
// ends first, so no two effects paint into one another and nothing is logged.
TEST(MainWindowMotionTest, ASheetOverAFadingPageEndsTheFadeWithoutPainterWarnings) {
    test::ShellFixture fixture;
    MainWindow window(*fixture.services);
    window.resize(1100, 700);
    window.show();
    const test::WarningWatch warnings;
    test::runTask(fixture.services->account().signOut());
    ASSERT_NE(window.pageMotion(), nullptr);
    window.repaint();
    fixture.services->account().beginSignIn(SignInFlow::Step::Welcome);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pageMotion(), nullptr);
    EXPECT_EQ(window.gate()->graphicsEffect(), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        window.repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The first-run sheet over the window's welcome page blurs the pages, scroll areas and all,
// without a painter warning.
TEST(MainWindowMotionTest, TheFirstRunSheetBlursTheWelcomePageWithoutPainterWarnings) {
    test::ShellFixture fixture;
    MainWindow window(*fixture.services);
    window.resize(1100, 700);
    window.show();
    QCoreApplication::processEvents();
    const test::WarningWatch warnings;
    fixture.services->account().beginSignIn(SignInFlow::Step::HowItWorks);
    for (int frame = 0; frame < 5; ++frame) {
        window.repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
    // The blurred picture covers the pages whole: nothing of them shows through unblurred.
    auto* picture = window.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), window.centralWidget()->geometry());
    const QImage shot = picture->pixmap().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 2).alpha(), 255);
    EXPECT_FALSE(shot.hasAlphaChannel() && shot.pixelColor(0, 0).alpha() < 255);
}

} // namespace
} // namespace vantora
