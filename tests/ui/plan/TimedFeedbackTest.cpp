/*
 * Checks feedback that depends on time: toasts, the copy button's reset, and the keyword field's
 * highlight, word motion and shake. Two kinds of time are moved separately: advance steps the
 * manual clock, which drives the delayed hides and resets, while animations are set to a chosen
 * point with setCurrentTime or finish. Tests usually change a widget, read the animation's state
 * and settings, then jump to its start, middle or end and read the drawn frames. Several run
 * twice, with motion normal and reduced.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QVariantAnimation>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "platform/MotionPreference.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/Motion.h"
#include "ui/kit/CopyButton.h"
#include "ui/plan/KeywordFieldView.h"
#include "ui/kit/ToastCenter.h"
#include "ui/kit/ToastOverlay.h"

namespace vantora {
namespace {

// The result points into the caller's list, so that list must be a named variable that outlives
// the pointer. Null means no frame has the id, which tests also use to check that a word is gone.
const WordFrame* fieldMotionFrame(const QList<WordFrame>& frames, const QString& id) {
    for (const WordFrame& frame : frames) {
        if (frame.id == id) {
            return &frame;
        }
    }
    return nullptr;
}

// Runs the widgets' timed feedback and motion on a clock the test moves by hand.
class TimedFeedbackTest : public ::testing::Test {
protected:
    // Installed before the test body creates any widget, so that their timers land on this clock.
    // TearDown unsets it while m_clock still exists, because the global pointer would otherwise
    // outlast the fixture.
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }

    void advance(double seconds) {
        m_clock.advance(seconds);
        // The first pass handles what the clock step set off, and the second gives a turn to work
        // queued by the first.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Jumping to the last millisecond also stops an animation that runs forward once, so whatever
    // follows its end happens now, without waiting in real time.
    static void finish(QVariantAnimation* motion) { motion->setCurrentTime(motion->duration()); }

    ManualClock m_clock;
};

TEST_F(TimedFeedbackTest, AToastStaysUntilAQuietMomentAfterTheLastShow) {
    ToastCenter center;
    center.show(QStringLiteral("A"));
    advance(0.5);
    center.show(QStringLiteral("B"));
    EXPECT_EQ(center.message(), QStringLiteral("B"));
    // Now 1.3 seconds after A but only 0.8 after B. A hide still counted from A would have cleared
    // the toast by here; at 1.8 seconds B has had its own 1.3 and is gone.
    advance(0.8);
    EXPECT_EQ(center.message(), QStringLiteral("B"));
    advance(0.5);
    EXPECT_FALSE(center.message().has_value());
    // Two shows make two generations; the hide in between adds none.
    EXPECT_EQ(center.generation(), 2);
}

TEST_F(TimedFeedbackTest, ACentreGoneBeforeItsToastHidesLeavesNothingBehind) {
    auto* center = new ToastCenter;
    center->show(QStringLiteral("Copied"));
    delete center;
    // Two seconds is past the time the toast would hide, so a callback still tied to the deleted
    // centre would run here.
    advance(2);
    EXPECT_EQ(m_clock.pendingTimers(), 0);
}

TEST_F(TimedFeedbackTest, TheCopyButtonCopiesAndResetsAfterItsOwnClick) {
    QWidget window;
    auto* button = new CopyButton(QStringLiteral("habit,tracker"), QStringLiteral("Copy"), true,
                                  false, QStringLiteral("Copy the keyword field"), &window);
    window.show();
    button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("habit,tracker"));
    EXPECT_TRUE(button->copied());
    EXPECT_EQ(button->text(), QStringLiteral("Copied"));
    EXPECT_EQ(button->kind(), PillButton::Kind::success);
    EXPECT_EQ(ToastCenter::of(button)->message(), QStringLiteral("Copied"));
    // The look turns over with the snappy spring.
    QVariantAnimation* turn = button->copiedFade()->animation();
    EXPECT_EQ(turn->state(), QAbstractAnimation::Running);
    EXPECT_EQ(turn->duration(), Motion::quick().durationMs());
    advance(0.5);
    button->click();
    advance(0.8);
    // The first click's reset comes 1.2 seconds after it, whatever came between.
    EXPECT_FALSE(button->copied());
    EXPECT_EQ(button->text(), QStringLiteral("Copy"));
    // A prominent button stays prominent, back in the accent colour.
    EXPECT_EQ(button->kind(), PillButton::Kind::prominent);
    // The toast, unlike the button, is timed from the latest click. That came at 0.5 seconds, so
    // at 1.3 the message is 0.8 old and still up, and at 1.8 it is gone.
    EXPECT_EQ(ToastCenter::of(button)->message(), QStringLiteral("Copied"));
    advance(0.5);
    EXPECT_FALSE(ToastCenter::of(button)->message().has_value());
}

TEST_F(TimedFeedbackTest, OnlyWordsAddedToAFilledFieldLightUpAndOnlyBriefly) {
    KeywordFieldView field(100, QStringLiteral("Tick keywords"));
    field.show();
    // Filling an empty field marks nothing as recent. Only the next call has earlier words to
    // compare with, so it lights just the two that were not there.
    field.setWords(PackedWord::list({"habit", "streak"}, {}));
    EXPECT_TRUE(field.recent().isEmpty());
    field.setWords(PackedWord::list({"habit", "streak", "goal"}, {"mood"}));
    EXPECT_EQ(field.recent(), (QSet<QString>{"goal", "mood"}));
    advance(1.3);
    EXPECT_TRUE(field.recent().isEmpty());
    // Words from both lists are joined in order with bare commas, and they stay in the text after
    // their highlight ends.
    EXPECT_EQ(field.fieldText(), QStringLiteral("habit,streak,goal,mood"));
}

TEST_F(TimedFeedbackTest, AFieldGoneWhileWordsAreLitLeavesNothingBehind) {
    auto* field = new KeywordFieldView(100, QStringLiteral("Tick keywords"));
    field->show();
    field->setWords(PackedWord::list({"habit"}, {}));
    // The second change is what lights a word and starts a timer; with the first filling alone
    // there would be nothing for the delete to clean up.
    field->setWords(PackedWord::list({"habit", "goal"}, {}));
    delete field;
    advance(2);
    EXPECT_EQ(m_clock.pendingTimers(), 0);
}

TEST_F(TimedFeedbackTest, CrossingTheLimitShakesTheFieldUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        KeywordFieldView field(10, QString());
        field.setReduceMotion(reduced);
        field.show();
        field.setWords(PackedWord::list({"habit"}, {}));
        // "habit" takes 5 of the 10 characters, while "habit,streaks" takes 5 + 1 + 7 = 13, so
        // this call is the one that crosses the limit.
        field.setWords(PackedWord::list({"habit", "streaks"}, {}));
        EXPECT_EQ(field.shaking(), !reduced);
        // One linear swing of 0.3 seconds.
        EXPECT_EQ(field.shakeMotion()->duration(), 300);
        EXPECT_EQ(field.shakeMotion()->easingCurve().type(), QEasingCurve::Linear);
    }
}

TEST_F(TimedFeedbackTest, ChangedWordsMoveWithTheSpringOrTheShortEaseWhenReduced) {
    for (const bool reduced : {false, true}) {
        KeywordFieldView field(100, QStringLiteral("Tick keywords"));
        field.setReduceMotion(reduced);
        field.resize(420, 90);
        field.show();
        field.setWords(PackedWord::list({"habit", "streak", "journal"}, {}));
        // The first filling is placed without motion, so the run checked below can only come from
        // the next change.
        EXPECT_NE(field.wordsMotion()->state(), QAbstractAnimation::Running);

        // One word goes ("streak"), two come ("goal" and "mood"), and two stay, which covers each
        // kind of frame in a single change.
        field.setWords(PackedWord::list({"habit", "goal", "journal"}, {"mood"}));
        QVariantAnimation* motion = field.wordsMotion();
        EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
        const MotionToken& token = reduced ? Motion::reduced() : Motion::standard();
        EXPECT_EQ(motion->duration(), token.durationMs());
        EXPECT_EQ(motion->easingCurve().type(), token.easingCurve().type());

        // Real time may have passed since the motion started, so it is set back to its first frame
        // before exact values are compared.
        motion->setCurrentTime(0);
        const QList<WordFrame> start = field.wordFrames();
        const WordFrame* added = fieldMotionFrame(start, "goal");
        const WordFrame* gone = fieldMotionFrame(start, "streak");
        ASSERT_TRUE(added && gone);
        EXPECT_DOUBLE_EQ(added->opacity, 0);
        // Reduced motion keeps the fade but drops the growing: the new word then has full scale
        // from the first frame.
        EXPECT_DOUBLE_EQ(added->scale, reduced ? 1.0 : 0.9);
        EXPECT_DOUBLE_EQ(gone->opacity, 1);
        const QList<WordFrame> shares = field.meterFrames();
        const WordFrame* share = fieldMotionFrame(shares, "mood");
        ASSERT_NE(share, nullptr);
        EXPECT_DOUBLE_EQ(share->opacity, 0);

        finish(motion);
        const QList<WordFrame> end = field.wordFrames();
        // Habit, goal, journal and mood. The frame of "streak" exists only while it fades, so it
        // must not be left in the list at the end.
        EXPECT_EQ(end.size(), 4);
        EXPECT_EQ(fieldMotionFrame(end, "streak"), nullptr);
        for (const WordFrame& frame : end) {
            EXPECT_DOUBLE_EQ(frame.opacity, 1);
            EXPECT_DOUBLE_EQ(frame.scale, 1);
        }
        EXPECT_EQ(field.meterFrames().size(), 4);

        // A field nobody sees takes new words at once.
        field.hide();
        field.setWords(PackedWord::list({"habit"}, {}));
        // The same animation object, already stopped by finish, must not be started again. A
        // single fully opaque frame shows that the dropped words were not kept to fade out either.
        EXPECT_NE(motion->state(), QAbstractAnimation::Running);
        ASSERT_EQ(field.wordFrames().size(), 1);
        EXPECT_DOUBLE_EQ(field.wordFrames().first().opacity, 1);
    }
}

TEST_F(TimedFeedbackTest, ANewWordLightsAtOnceAndGoesOutWithTheShortEase) {
    KeywordFieldView field(100, QStringLiteral("Tick keywords"));
    field.resize(420, 90);
    field.show();
    field.setWords(PackedWord::list({"habit", "streak"}, {}));
    field.setWords(PackedWord::list({"habit", "streak", "goal"}, {}));
    EXPECT_DOUBLE_EQ(field.highlightLevel("goal"), 1);
    EXPECT_DOUBLE_EQ(field.highlightLevel("habit"), 0);
    // Ends the word motion so that the saved picture shows the words at rest while the highlight
    // is still lit.
    finish(field.wordsMotion());
    test::saveShots(field, QStringLiteral("plan-field-lit"));

    // Passing the highlight's time does not darken the word at once; it starts the fade that is
    // checked next.
    advance(1.3);
    QVariantAnimation* fade = field.highlightMotion();
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade->duration(), Motion::reduced().durationMs());
    EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::InOutQuad);
    fade->setCurrentTime(fade->duration() / 2);
    // The curve is symmetrical, so half the time gives half the level. Halving a whole number of
    // milliseconds can round down, hence the tolerance.
    EXPECT_NEAR(field.highlightLevel("goal"), 0.5, 0.01);
    finish(fade);
    EXPECT_DOUBLE_EQ(field.highlightLevel("goal"), 0);
    // Unlit, the words stand edge to edge, as they will be pasted.
    const QList<WordFrame> frames = field.wordFrames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_DOUBLE_EQ(frames[1].box.left(), frames[0].box.right());
    EXPECT_DOUBLE_EQ(frames[2].box.left(), frames[1].box.right());
}

// A reader hears the field as its words, then its meter as the characters used of the limit,
// each part placed where it is drawn.
TEST_F(TimedFeedbackTest, TheFieldIsToldAsItsWordsAndItsCount) {
    KeywordFieldView field(100, QStringLiteral("Tick searches to fill the field."));
    field.resize(420, 90);
    field.show();
    const auto toldName = [&field](const char* part) {
        QWidget* spoken = field.findChild<QWidget*>(QString::fromLatin1(part));
        QAccessibleInterface* told = spoken ? QAccessible::queryAccessibleInterface(spoken) : nullptr;
        return told ? told->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    // With no words yet, the prompt is what gets read out.
    EXPECT_EQ(toldName("fieldWords"), QStringLiteral("Tick searches to fill the field."));
    EXPECT_EQ(toldName("fieldMeter"), QStringLiteral("0 of 100 characters"));
    field.setWords(PackedWord::list({"photo", "editor"}, {"filter"}));
    EXPECT_EQ(toldName("fieldWords"), QStringLiteral("photo, editor, filter"));
    // 5 + 6 + 6 letters and two commas make 19. The comma and space in the spoken list are not
    // what is counted.
    EXPECT_EQ(toldName("fieldMeter"), QStringLiteral("19 of 100 characters"));
    QWidget* meter = field.findChild<QWidget*>(QStringLiteral("fieldMeter"));
    QWidget* words = field.findChild<QWidget*>(QStringLiteral("fieldWords"));
    // QRect::bottom is the last row inside the rectangle, so 1 is added to get the edge. Together
    // these checks fix the column from the top: 14 of margin, the words, a gap of 12, the meter's
    // 8, and 14 of margin, so the height is that of the words plus 48.
    EXPECT_EQ(meter->geometry().bottom() + 1, field.heightForWidth(field.width()) - 14);
    EXPECT_EQ(meter->height(), 8);
    EXPECT_EQ(words->y(), 14);
    EXPECT_EQ(words->geometry().bottom() + 1 + 12, meter->y());
    // Mouse events pass through this child to the field beneath it.
    EXPECT_TRUE(meter->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(TimedFeedbackTest, AFieldGoneOverItsLimitEndsWithEveryShareRed) {
    KeywordFieldView field(20, QString());
    field.resize(420, 90);
    field.show();
    field.setWords(PackedWord::list({"habit", "streak"}, {}));
    // "habit,streak" is 12 characters and fits in 20; adding ",journaling" makes 23. The shares
    // are read only after both motions have ended.
    field.setWords(PackedWord::list({"habit", "streak", "journaling"}, {}));
    finish(field.wordsMotion());
    finish(field.shakeMotion());
    for (const WordFrame& share : field.meterFrames()) {
        EXPECT_TRUE(share.strong);
    }
    test::saveShots(field, QStringLiteral("plan-field-over"));
}

TEST_F(TimedFeedbackTest, AFieldFirstShownEmptyShakesWhenItsFirstWordsRunOver) {
    KeywordFieldView field(10, QString());
    field.show();
    // An empty list counts as the first showing, so the next call is a change from 0 to 13
    // characters against a limit of 10, and it shakes.
    field.setWords({});
    field.setWords(PackedWord::list({"habit", "streaks"}, {}));
    EXPECT_TRUE(field.shaking());
    // The first filling flashes nothing.
    EXPECT_TRUE(field.recent().isEmpty());
}

TEST_F(TimedFeedbackTest, AToastComesInQuicklyAndGoesOutWithAShortEaseOut) {
    for (const bool reduced : {false, true}) {
        // Declared before the window, so it is destroyed after the window and the overlay inside
        // it.
        MotionPreference preference(reduced);
        QWidget window;
        window.resize(400, 200);
        ToastCenter* center = ToastCenter::of(&window);
        center->setMotionPreference(&preference);
        // The window starts with no children of its own, so an overlay found here was put there
        // while the centre was being set up.
        auto* overlay = window.findChild<ToastOverlay*>();
        ASSERT_NE(overlay, nullptr);
        window.show();
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(overlay);
        ASSERT_NE(told, nullptr);
        EXPECT_TRUE(told->state().invisible);

        center->show(QStringLiteral("Copied"));
        // The bubble is one alert that reads its text where it is drawn.
        EXPECT_EQ(told->role(), QAccessible::AlertMessage);
        EXPECT_EQ(told->text(QAccessible::Name), QStringLiteral("Copied"));
        EXPECT_FALSE(told->state().invisible);
        EXPECT_EQ(told->childCount(), 0);
        // The bubble has fractional coordinates; toAlignedRect takes the smallest whole-pixel
        // rectangle around it, which is what the accessible interface must report in screen
        // coordinates.
        const QRect bubble = overlay->bubble().toAlignedRect();
        EXPECT_EQ(told->rect(), QRect(overlay->mapToGlobal(bubble.topLeft()), bubble.size()));
        // QRectF::bottom is the true lower edge, so no 1 is added here, unlike with a QRect.
        EXPECT_EQ(overlay->bubble().bottom(), overlay->height() - 28);
        QVariantAnimation* motion = overlay->motion();
        EXPECT_TRUE(overlay->isVisible());
        // Both runs expect the same short ease for coming in. Reduced motion changes only the
        // scale, which then stays at 1 throughout.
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

        // The message is cleared as soon as the time is up, while the overlay stays visible until
        // its own motion out has ended.
        advance(1.3);
        EXPECT_FALSE(center->message().has_value());
        EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
        EXPECT_EQ(motion->duration(), ToastOverlay::hideMs);
        EXPECT_EQ(motion->easingCurve().type(), QEasingCurve::OutQuad);
        // Going out, it still reads what it said.
        EXPECT_EQ(overlay->shownText(), QStringLiteral("Copied"));
        EXPECT_TRUE(overlay->isVisible());
        // The picture keeps its text while it fades, but a screen reader gets no name once the
        // message is over.
        EXPECT_TRUE(told->text(QAccessible::Name).isEmpty());
        finish(motion);
        EXPECT_DOUBLE_EQ(overlay->scale(), reduced ? 1.0 : ToastOverlay::restingScale);
        EXPECT_FALSE(overlay->isVisible());
    }
}

} // namespace
} // namespace vantora
