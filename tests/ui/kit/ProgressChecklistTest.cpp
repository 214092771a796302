/*
 * Checks a card that lists steps with ticks, a progress bar and a cancel button, first through the
 * free functions behind its fill, count and spoken rows, then through live widgets. The widget
 * tests start from running(), whose second step is current, and change its counts, step states or
 * cancelling flag before passing it to the constructor or setProgress(). Inner parts are found by
 * type, object name or property, so those names are part of what the tests rely on. Animations are
 * moved by hand with setCurrentTime(), which reaches their end states without waiting for real
 * time.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QVariantAnimation>

#include "support/ui/WidgetShots.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ProgressChecklist.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {
namespace {

using Step = ProgressChecklist::Step;
using State = Step::State;

// The values are positional and must keep the order Progress expects. The step ids run from 1 to
// 3, and drawnFraction() is asked by these ids, not by list index.
ProgressChecklist::Progress running(std::optional<qint64> done, std::optional<qint64> total) {
    return {QStringLiteral("Finding keywords"),
            QStringLiteral("Reading the App Store’s suggestions…"),
            {{1, QStringLiteral("Reading your listing"), State::done},
             {2, QStringLiteral("Gathering searches"), State::current},
             {3, QStringLiteral("Judging each search"), State::upcoming}},
            done,
            total,
            false,
            QStringLiteral("This usually takes two to four minutes. You can keep working while "
                           "it runs.")};
}

TEST(ProgressChecklistTest, FillCountAndSpokenRows) {
    struct Case {
        std::optional<qint64> done, total;
        // Empty where no share can be worked out, which is different from a fill of zero.
        std::optional<double> fill; // of a 200-wide bar
    };
    // With both counts at the largest qint64, multiplying by the bar's width in integers would
    // overflow; the expected fill is still the full 200.
    const qint64 most = std::numeric_limits<qint64>::max();
    // A missing count, or a total of zero or less, gives no fill. Otherwise the fill is the share
    // of the width, held within bounds: 6 of 12 gives 100, 14 of 12 stops at 200, and both 0 and
    // -5 of 12 give 6, so a bar with a known total is never quite empty.
    for (const Case& c : {Case{std::nullopt, 12, std::nullopt}, Case{3, std::nullopt, std::nullopt},
                          Case{3, 0, std::nullopt}, Case{3, -2, std::nullopt}, Case{0, 12, 6},
                          Case{6, 12, 100}, Case{14, 12, 200}, Case{-5, 12, 6},
                          Case{most, most, 200}}) {
        EXPECT_EQ(checklistFillWidth(c.done, c.total, 200), c.fill);
    }
    // Unlike the fill, the text is not held to the total: 14 of 12 is shown as it is.
    EXPECT_EQ(checklistCountText(3, 12), QStringLiteral("3 of 12"));
    EXPECT_EQ(checklistCountText(14, 12), QStringLiteral("14 of 12"));
    EXPECT_EQ(checklistStepSpoken(QStringLiteral("Gathering"), State::done),
              QStringLiteral("Gathering, done"));
    EXPECT_EQ(checklistStepSpoken(QStringLiteral("Gathering"), State::current),
              QStringLiteral("Gathering, in progress"));
    EXPECT_EQ(checklistStepSpoken(QStringLiteral("Gathering"), State::upcoming),
              QStringLiteral("Gathering, to do"));
}

// Each row is one element read as its step and state, its mark, text and bar silent apart; the
// card is headed by the product's own mark.
TEST(ProgressChecklistTest, RowsSpeakAsOneAndTheCardShowsTheProductMark) {
    ProgressChecklist checklist(running(3, 12));
    checklist.resize(600, checklist.sizeHint().height());
    checklist.show();
    QStringList spoken;
    for (QWidget* part : checklist.findChildren<QWidget*>()) {
        // Only the row widgets carry a stepId property; on other widgets the lookup gives an
        // invalid QVariant.
        if (part->property("stepId").isValid()) {
            spoken.append(part->accessibleName());
            for (QWidget* inner : part->findChildren<QWidget*>()) {
                QAccessibleInterface* element = QAccessible::queryAccessibleInterface(inner);
                // A part counts as silent if it, or the widget directly around it, is marked
                // invisible to assistive technology. Higher ancestors are not looked at, so deeper
                // nesting needs its own mark.
                const bool silent = element->state().invisible ||
                                    QAccessible::queryAccessibleInterface(inner->parentWidget())
                                        ->state()
                                        .invisible;
                EXPECT_TRUE(silent) << inner->metaObject()->className();
            }
        }
    }
    // Comparing the whole list also pins the order of the rows and that no other widget carries a
    // stepId.
    EXPECT_EQ(spoken, (QStringList{"Reading your listing, done", "Gathering searches, in progress",
                                   "Judging each search, to do"}));
    const auto marks = checklist.findChildren<VantoraMark*>();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0]->size(), QSize(48, 48));
}

// A step already done draws its tick when the card comes into view, over 0.3 s easing out, not
// while the card waits hidden.
TEST(ProgressChecklistTest, TicksDrawThemselvesWhenTheCardComesIntoView) {
    ProgressChecklist checklist(running(3, 12));
    checklist.resize(600, checklist.sizeHint().height());
    auto* draw = checklist.findChild<QVariantAnimation*>(QStringLiteral("tickDraw"));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(checklist.drawnFraction(1), 0.0);
    checklist.show();
    EXPECT_EQ(draw->state(), QAbstractAnimation::Running);
    EXPECT_EQ(draw->duration(), 300);
    EXPECT_EQ(draw->easingCurve().type(), QEasingCurve::OutCubic);
    // Reaching the end time also stops a running QVariantAnimation, which the Stopped check after
    // the second show() depends on.
    draw->setCurrentTime(draw->duration());
    EXPECT_EQ(checklist.drawnFraction(1), 1.0);
    // Shown again, a drawn tick stays as it is.
    checklist.hide();
    checklist.show();
    EXPECT_EQ(draw->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(checklist.drawnFraction(1), 1.0);
}

TEST(ProgressChecklistTest, CancelOnceAndTicksDrawnAtOnceUnderReducedMotion) {
    ProgressChecklist checklist(running(3, 12));
    QSignalSpy cancels(&checklist, &ProgressChecklist::cancelRequested);
    auto* cancel = checklist.findChild<PillButton*>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(cancels.size(), 1);

    ProgressChecklist::Progress cancelling = running(3, 12);
    cancelling.isCancelling = true;
    // The button found earlier is used again below, so setProgress() has to update it in place
    // rather than replace it.
    checklist.setProgress(cancelling);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancelling"));
    EXPECT_FALSE(cancel->isEnabled());
    // A click on a disabled button emits nothing, so the count of requests stays at one.
    cancel->click();
    EXPECT_EQ(cancels.size(), 1);

    ProgressChecklist still(running(3, 12));
    still.setReduceMotion(true);
    ProgressChecklist::Progress next = running(12, 12);
    // Index 1 holds the step with id 2, so this is the step that drawnFraction(2) reports as fully
    // drawn, though the card was never shown.
    next.steps[1].state = State::done;
    next.steps[2].state = State::current;
    still.setProgress(next);
    EXPECT_EQ(still.drawnFraction(2), 1.0);
    EXPECT_EQ(still.drawnFraction(3), 0.0);
    // An id that no step has gives no value, while a known step without a tick gives 0.0.
    EXPECT_EQ(still.drawnFraction(9), std::nullopt);
}

// A new count moves the fill of the same bar linearly over 0.3 s, and a new sentence dissolves
// in over the old one.
TEST(ProgressChecklistTest, CountsMoveTheFillAndSentencesCrossFade) {
    ProgressChecklist checklist(running(3, 12));
    checklist.resize(600, checklist.sizeHint().height());
    checklist.show();
    QApplication::processEvents();
    auto* fill = checklist.findChild<QVariantAnimation*>(QStringLiteral("stepFill"));
    ASSERT_NE(fill, nullptr);
    // The first count is taken without movement; only a later change animates.
    EXPECT_EQ(fill->state(), QAbstractAnimation::Stopped);

    ProgressChecklist::Progress next = running(6, 12);
    next.message = QStringLiteral("Asking how often each is searched…");
    checklist.setProgress(next);
    // The same animation object must survive the update, or the fill could not move on from where
    // it stood.
    EXPECT_EQ(checklist.findChild<QVariantAnimation*>(QStringLiteral("stepFill")), fill);
    EXPECT_EQ(fill->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fill->duration(), 300);
    EXPECT_EQ(fill->easingCurve().type(), QEasingCurve::Linear);
    // The animation runs over shares of the total, not pixels: 3 of 12 is 0.25 and 6 of 12 is 0.5.
    EXPECT_DOUBLE_EQ(fill->startValue().toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(fill->endValue().toDouble(), 0.5);
    auto* count = checklist.findChild<KitLabel*>(QStringLiteral("stepCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("6 of 12"));

    auto* fade = checklist.findChild<CrossFade*>(QStringLiteral("messageFade"));
    ASSERT_NE(fade, nullptr);
    // The picture exists only while the sentences dissolve; it is gone once the animation has
    // ended and events have run.
    EXPECT_NE(fade->picture(), nullptr);
    EXPECT_EQ(fade->animation()->duration(), Motion::forStateChange(false).durationMs());
    fade->animation()->setCurrentTime(fade->animation()->duration());
    QApplication::processEvents();
    EXPECT_EQ(fade->picture(), nullptr);

    // Counts that go away make the bar indeterminate, a new one with no count beside it.
    checklist.setProgress(running(std::nullopt, std::nullopt));
    // Widgets released with deleteLater() are still found by findChild() until their deferred
    // delete is handled, so those events are sent by hand first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(checklist.findChild<KitLabel*>(QStringLiteral("stepCount")), nullptr);
}

TEST(ProgressChecklistTest, GalleryOfChecklists) {
    ProgressChecklist counted(running(3, 12));
    counted.setReduceMotion(true);
    // Progress is given again once reduced motion is on, so that the picture does not depend on
    // how far a tick has been drawn.
    counted.setProgress(running(3, 12));
    counted.resize(600, counted.sizeHint().height() + 20);
    test::saveShots(counted, QStringLiteral("progress-checklist"));

    ProgressChecklist::Progress cancelling = running(std::nullopt, std::nullopt);
    cancelling.isCancelling = true;
    ProgressChecklist open(cancelling);
    open.resize(600, open.sizeHint().height() + 20);
    test::saveShots(open, QStringLiteral("progress-checklist-cancelling"));
    // A card rendered blank would have no ink and fail here.
    EXPECT_GT(test::inkShare(test::renderWidget(open, true, 1)), 0.05);
}

} // namespace
} // namespace vantora
