#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QVariantAnimation>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/Motion.h"
#include "ui/plan/CopyButton.h"
#include "ui/plan/KeywordFieldView.h"
#include "ui/plan/ToastCenter.h"

namespace vantora {
namespace {

// Runs the widgets' timed feedback on a clock the test moves by hand.
class TimedFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }

    void advance(double seconds) {
        m_clock.advance(seconds);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ManualClock m_clock;
};

TEST_F(TimedFeedbackTest, AToastStaysUntilAQuietMomentAfterTheLastShow) {
    ToastCenter center;
    center.show(QStringLiteral("A"));
    advance(0.5);
    center.show(QStringLiteral("B"));
    EXPECT_EQ(center.message(), QStringLiteral("B"));
    advance(0.8);
    EXPECT_EQ(center.message(), QStringLiteral("B"));
    advance(0.5);
    EXPECT_FALSE(center.message().has_value());
    EXPECT_EQ(center.generation(), 2);
}

TEST_F(TimedFeedbackTest, ACentreGoneBeforeItsToastHidesLeavesNothingBehind) {
    auto* center = new ToastCenter;
    center->show(QStringLiteral("Copied"));
    delete center;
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
    EXPECT_EQ(ToastCenter::of(button)->message(), QStringLiteral("Copied"));
    advance(0.5);
    EXPECT_FALSE(ToastCenter::of(button)->message().has_value());
}

TEST_F(TimedFeedbackTest, OnlyWordsAddedToAFilledFieldLightUpAndOnlyBriefly) {
    KeywordFieldView field(100, QStringLiteral("Tick keywords"));
    field.show();
    field.setWords(PackedWord::list({"habit", "streak"}, {}));
    EXPECT_TRUE(field.recent().isEmpty());
    field.setWords(PackedWord::list({"habit", "streak", "goal"}, {"mood"}));
    EXPECT_EQ(field.recent(), (QSet<QString>{"goal", "mood"}));
    advance(1.3);
    EXPECT_TRUE(field.recent().isEmpty());
    EXPECT_EQ(field.fieldText(), QStringLiteral("habit,streak,goal,mood"));
}

TEST_F(TimedFeedbackTest, AFieldGoneWhileWordsAreLitLeavesNothingBehind) {
    auto* field = new KeywordFieldView(100, QStringLiteral("Tick keywords"));
    field->show();
    field->setWords(PackedWord::list({"habit"}, {}));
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
        field.setWords(PackedWord::list({"habit", "streaks"}, {}));
        EXPECT_EQ(field.shaking(), !reduced);
    }
}

} // namespace
} // namespace vantora
