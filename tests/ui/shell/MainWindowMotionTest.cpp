#include <gtest/gtest.h>

#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>

#include "account/AccountSession.h"
#include "account/SignInFlow.h"
#include "platform/MotionPreference.h"
#include "support/RunTask.h"
#include "support/WaitUntil.h"
#include "support/WarningWatch.h"
#include "ui/kit/Motion.h"
#include "ui/shell/MainWindow.h"
#include "LateKeyring.h"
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
        // Only the cover over the gate moves: the gate fades in, in place, under it.
        QWidget* veil = window.pageVeil();
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->parentWidget(), window.gate()->parentWidget());
        EXPECT_EQ(veil->geometry(), window.gate()->geometry());
        EXPECT_TRUE(veil->isVisible());
        EXPECT_EQ(window.gate()->graphicsEffect(), nullptr);
        motion->setCurrentTime(motion->duration());
        EXPECT_EQ(window.pageVeil(), nullptr);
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
    EXPECT_EQ(window.pageVeil(), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        window.repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// Signing in, as a start does once the keyring answers, fades the working window in over parts
// that fade themselves with opacity effects: the page takes none around them, so Qt never paints
// one effect into another, and nothing is logged.
TEST(MainWindowMotionTest, SigningInFadesTheWorkingWindowInOverItsPartsEffectsWithoutWarnings) {
    const auto up = std::make_shared<bool>(false);
    test::ShellFixture fixture(false, test::lateKeyring(up));
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    MainWindow window(*fixture.services);
    window.resize(1100, 700);
    window.show();
    QCoreApplication::processEvents();
    const test::WarningWatch warnings;
    *up = true;
    test::runTask(fixture.services->account().readStoredSignInAgain());
    ASSERT_TRUE(window.isSignedIn());
    const QPointer<QVariantAnimation> motion = window.pageMotion();
    ASSERT_NE(motion, nullptr);
    // The test moves the fade by hand: left running, its own clock could end it, and free it,
    // between two steps on a loaded machine.
    motion->pause();
    // The app's page fades its section in meanwhile, as it does when the run's rows arrive.
    ASSERT_NE(window.detail(), nullptr);
    auto* sectionFade = new QGraphicsOpacityEffect(window.detail());
    sectionFade->setOpacity(0.5);
    window.detail()->setGraphicsEffect(sectionFade);
    ASSERT_NE(window.pageVeil(), nullptr);
    // Every tenth of the way, the spring's overshoot included, where the page shows whole.
    for (int tenth = 0; tenth < 10; ++tenth) {
        ASSERT_NE(motion, nullptr);
        motion->setCurrentTime(motion->duration() * tenth / 10);
        window.repaint();
        QCoreApplication::processEvents();
    }
    motion->setCurrentTime(motion->duration());
    EXPECT_EQ(window.pageVeil(), nullptr);
    window.repaint();
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The sheet comes up at once, and the pages behind it are blurred from its first frame; closing
// it lets the blur fade out.
TEST(MainWindowMotionTest, TheBackdropOfASheetIsBlurredFromItsFirstFrame) {
    test::ShellFixture fixture;
    MainWindow window(*fixture.services);
    window.resize(1100, 700);
    window.show();
    QCoreApplication::processEvents();
    fixture.services->account().beginSignIn(SignInFlow::Step::HowItWorks);
    auto* picture = window.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(picture, nullptr);
    auto* blur = qobject_cast<QGraphicsBlurEffect*>(picture->graphicsEffect());
    ASSERT_NE(blur, nullptr);
    EXPECT_DOUBLE_EQ(blur->blurRadius(), 8.0);
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(blur->blurRadius(), 8.0);
    fixture.services->account().setSignInFlow(nullptr);
    EXPECT_FALSE(window.isBlurred());
    const QPointer<QLabel> fading(picture);
    ASSERT_TRUE(test::waitUntil([&fading] { return fading.isNull(); }));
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
