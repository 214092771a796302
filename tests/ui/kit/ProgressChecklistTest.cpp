#include <gtest/gtest.h>

#include <limits>

#include <QSignalSpy>

#include "support/ui/WidgetShots.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ProgressChecklist.h"

namespace vantora {
namespace {

using Step = ProgressChecklist::Step;
using State = Step::State;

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
        std::optional<double> fill; // of a 200-wide bar
    };
    const qint64 most = std::numeric_limits<qint64>::max();
    for (const Case& c : {Case{std::nullopt, 12, std::nullopt}, Case{3, std::nullopt, std::nullopt},
                          Case{3, 0, std::nullopt}, Case{3, -2, std::nullopt}, Case{0, 12, 6},
                          Case{6, 12, 100}, Case{14, 12, 200}, Case{-5, 12, 6},
                          Case{most, most, 200}}) {
        EXPECT_EQ(checklistFillWidth(c.done, c.total, 200), c.fill);
    }
    EXPECT_EQ(checklistCountText(3, 12), QStringLiteral("3 of 12"));
    EXPECT_EQ(checklistCountText(14, 12), QStringLiteral("14 of 12"));
    EXPECT_EQ(checklistStepSpoken(QStringLiteral("Gathering"), State::done),
              QStringLiteral("Gathering, done"));
    EXPECT_EQ(checklistStepSpoken(QStringLiteral("Gathering"), State::current),
              QStringLiteral("Gathering, in progress"));
    EXPECT_EQ(checklistStepSpoken(QStringLiteral("Gathering"), State::upcoming),
              QStringLiteral("Gathering, to do"));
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
    checklist.setProgress(cancelling);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancelling"));
    EXPECT_FALSE(cancel->isEnabled());
    cancel->click();
    EXPECT_EQ(cancels.size(), 1);

    ProgressChecklist still(running(3, 12));
    still.setReduceMotion(true);
    ProgressChecklist::Progress next = running(12, 12);
    next.steps[1].state = State::done;
    next.steps[2].state = State::current;
    still.setProgress(next);
    EXPECT_EQ(still.drawnFraction(2), 1.0);
    EXPECT_EQ(still.drawnFraction(3), 0.0);
    EXPECT_EQ(still.drawnFraction(9), std::nullopt);
}

TEST(ProgressChecklistTest, GalleryOfChecklists) {
    ProgressChecklist counted(running(3, 12));
    counted.setReduceMotion(true);
    counted.setProgress(running(3, 12));
    counted.resize(600, counted.sizeHint().height() + 20);
    test::saveShots(counted, QStringLiteral("progress-checklist"));

    ProgressChecklist::Progress cancelling = running(std::nullopt, std::nullopt);
    cancelling.isCancelling = true;
    ProgressChecklist open(cancelling);
    open.resize(600, open.sizeHint().height() + 20);
    test::saveShots(open, QStringLiteral("progress-checklist-cancelling"));
    EXPECT_GT(test::inkShare(test::renderWidget(open, true, 1)), 0.05);
}

} // namespace
} // namespace vantora
