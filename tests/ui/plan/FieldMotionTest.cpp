/*
 * Drives the animations of the keyword field and the toast without waiting for real time. Two
 * kinds of time are at work: the fixture's clock, which decides when a highlight or a message has
 * lasted long enough, and each animation's own time, which a test sets directly. A test changes
 * the widget, pins its animation to the start, middle or end, and reads back opacity, scale or
 * level.
 */
#include <gtest/gtest.h>

#include <QVariantAnimation>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "platform/MotionPreference.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/Motion.h"
#include "ui/plan/KeywordFieldView.h"
#include "ui/plan/ToastCenter.h"
#include "ui/plan/ToastOverlay.h"

namespace vantora {
namespace {

// Returns a pointer into the caller's list, not to a copy, or null when no frame has the id.
const WordFrame* fieldMotionFrame(const QList<WordFrame>& frames, const QString& id) {
    for (const WordFrame& frame : frames) {
        if (frame.id == id) {
            return &frame;
        }
    }
    return nullptr;
}

// The motions of the keyword field and of the toast, on a clock the test moves by hand.
class FieldMotionTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    // The global clock is cleared here because m_clock is destroyed with the fixture.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // The event loop runs after the clock has moved, so that work queued for the new time is done
    // before the caller looks. The second pass picks up what the first one queued.
    void advance(double seconds) {
        m_clock.advance(seconds);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Jumping to the full duration applies the end value and, in Qt, also stops a running
    // animation, so whatever follows its end happens here and not after a wait.
    static void finish(QVariantAnimation* motion) { motion->setCurrentTime(motion->duration()); }

    ManualClock m_clock;
};

TEST_F(FieldMotionTest, ChangedWordsMoveWithTheSpringOrTheShortEaseWhenReduced) {
    for (const bool reduced : {false, true}) {
        KeywordFieldView field(100, QStringLiteral("Tick keywords"));
        field.setReduceMotion(reduced);
        field.resize(420, 90);
        field.show();
        field.setWords(PackedWord::list({"habit", "streak", "journal"}, {}));
        EXPECT_NE(field.wordsMotion()->state(), QAbstractAnimation::Running);

        // Against the first list, goal replaces streak and mood comes in through the second
        // argument, while habit and journal stay.
        field.setWords(PackedWord::list({"habit", "goal", "journal"}, {"mood"}));
        QVariantAnimation* motion = field.wordsMotion();
        EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
        const MotionToken& token = reduced ? Motion::reduced() : Motion::standard();
        EXPECT_EQ(motion->duration(), token.durationMs());
        EXPECT_EQ(motion->easingCurve().type(), token.easingCurve().type());

        // The animation may already have run for a few milliseconds, so it is put back to 0 before
        // exact values are compared.
        motion->setCurrentTime(0);
        const QList<WordFrame> start = field.wordFrames();
        const WordFrame* added = fieldMotionFrame(start, "goal");
        const WordFrame* gone = fieldMotionFrame(start, "streak");
        ASSERT_TRUE(added && gone);
        EXPECT_DOUBLE_EQ(added->opacity, 0);
        // A new word grows from 0.9 to 1, but with reduced motion it keeps its full size and only
        // fades.
        EXPECT_DOUBLE_EQ(added->scale, reduced ? 1.0 : 0.9);
        EXPECT_DOUBLE_EQ(gone->opacity, 1);
        const WordFrame* share = fieldMotionFrame(field.meterFrames(), "mood");
        ASSERT_NE(share, nullptr);
        EXPECT_DOUBLE_EQ(share->opacity, 0);

        finish(motion);
        const QList<WordFrame> end = field.wordFrames();
        // Habit, goal, journal and mood make four; the outgoing streak leaves the frames once the
        // motion ends.
        EXPECT_EQ(end.size(), 4);
        EXPECT_EQ(fieldMotionFrame(end, "streak"), nullptr);
        for (const WordFrame& frame : end) {
            EXPECT_DOUBLE_EQ(frame.opacity, 1);
            EXPECT_DOUBLE_EQ(frame.scale, 1);
        }
        EXPECT_EQ(field.meterFrames().size(), 4);
    }
}

TEST_F(FieldMotionTest, ANewWordLightsAtOnceAndGoesOutWithTheShortEase) {
    KeywordFieldView field(100, QStringLiteral("Tick keywords"));
    field.resize(420, 90);
    field.show();
    field.setWords(PackedWord::list({"habit", "streak"}, {}));
    field.setWords(PackedWord::list({"habit", "streak", "goal"}, {}));
    EXPECT_DOUBLE_EQ(field.highlightLevel("goal"), 1);
    EXPECT_DOUBLE_EQ(field.highlightLevel("habit"), 0);
    finish(field.wordsMotion());
    test::saveShots(field, QStringLiteral("plan-field-lit"));

    advance(1.3);
    QVariantAnimation* fade = field.highlightMotion();
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade->duration(), Motion::reduced().durationMs());
    EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::InOutQuad);
    // InOutQuad passes through one half at half time, so a level falling from 1 to 0 is at 0.5.
    // The tolerance covers an odd duration, whose integer half falls just short.
    fade->setCurrentTime(fade->duration() / 2);
    EXPECT_NEAR(field.highlightLevel("goal"), 0.5, 0.01);
    finish(fade);
    EXPECT_DOUBLE_EQ(field.highlightLevel("goal"), 0);
}

TEST_F(FieldMotionTest, GoingOverTheLimitShakesLinearlyAndTurnsTheFieldRed) {
    // With a limit of 20, habit and streak take 5 + 1 + 6 = 12 characters and fit; journaling adds
    // a comma and 10 letters, which makes 23.
    KeywordFieldView field(20, QString());
    field.resize(420, 90);
    field.show();
    field.setWords(PackedWord::list({"habit", "streak"}, {}));
    field.setWords(PackedWord::list({"habit", "streak", "journaling"}, {}));
    QVariantAnimation* shake = field.shakeMotion();
    EXPECT_EQ(shake->state(), QAbstractAnimation::Running);
    EXPECT_EQ(shake->duration(), 300);
    EXPECT_EQ(shake->easingCurve().type(), QEasingCurve::Linear);
    finish(field.wordsMotion());
    finish(shake);
    for (const WordFrame& share : field.meterFrames()) {
        EXPECT_TRUE(share.strong);
    }
    test::saveShots(field, QStringLiteral("plan-field-over"));
}

TEST_F(FieldMotionTest, AFieldFirstShownEmptyShakesWhenItsFirstWordsRunOver) {
    KeywordFieldView field(10, QString());
    field.show();
    // An empty list still counts as the first showing. The next call goes from 0 to 5 + 1 + 7 = 13
    // characters against a limit of 10, and that crossing shakes the field.
    field.setWords({});
    field.setWords(PackedWord::list({"habit", "streaks"}, {}));
    EXPECT_TRUE(field.shaking());
    // The first filling flashes nothing.
    EXPECT_TRUE(field.recent().isEmpty());
}

TEST_F(FieldMotionTest, AToastComesInQuicklyAndGoesOutWithAShortEaseOut) {
    for (const bool reduced : {false, true}) {
        // Declared before the window, so it is destroyed after the window whose toast center was
        // given its address.
        MotionPreference preference(reduced);
        QWidget window;
        window.resize(400, 200);
        ToastCenter* center = ToastCenter::of(&window);
        center->setMotionPreference(&preference);
        auto* overlay = window.findChild<ToastOverlay*>();
        ASSERT_NE(overlay, nullptr);
        window.show();
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));

        center->show(QStringLiteral("Copied"));
        // One animation object serves both directions; the same pointer is read again below with
        // the duration and easing of going out.
        QVariantAnimation* motion = overlay->motion();
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(motion->duration(), Motion::reduced().durationMs());
        EXPECT_EQ(motion->easingCurve().type(), QEasingCurve::InOutQuad);
        motion->setCurrentTime(0);
        EXPECT_DOUBLE_EQ(overlay->presence(), 0);
        EXPECT_DOUBLE_EQ(overlay->scale(), reduced ? 1.0 : ToastOverlay::restingScale);
        motion->setCurrentTime(motion->duration() / 2);
        if (!reduced) {
            test::saveShots(window, QStringLiteral("plan-toast-coming"));
        }
        finish(motion);
        EXPECT_DOUBLE_EQ(overlay->presence(), 1);
        EXPECT_DOUBLE_EQ(overlay->scale(), 1);

        advance(1.3);
        EXPECT_FALSE(center->message().has_value());
        EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
        EXPECT_EQ(motion->duration(), ToastOverlay::hideMs);
        EXPECT_EQ(motion->easingCurve().type(), QEasingCurve::OutQuad);
        // Going out, it still reads what it said.
        EXPECT_EQ(overlay->shownText(), QStringLiteral("Copied"));
        EXPECT_TRUE(overlay->isVisible());
        finish(motion);
        EXPECT_DOUBLE_EQ(overlay->scale(), reduced ? 1.0 : ToastOverlay::restingScale);
        EXPECT_FALSE(overlay->isVisible());
    }
}

} // namespace
} // namespace vantora
