/*
 * Checks the texts shown while an analysis runs and while a storefront has no plan. Statuses are
 * filled in by hand and passed to PlanStateTexts, so no session has to run. The first two tests
 * follow a status into the checklist's steps, message and counts; the last covers the title and
 * explanation of the missing plan.
 */
#include <gtest/gtest.h>

#include "ui/plan/PlanStateTexts.h"

namespace vantora {
namespace {

using State = ProgressChecklist::Step::State;

TEST(PlanStateTextsTest, TheChecklistFollowsTheSessionsCurrentStepAndLog) {
    PlanStateTexts::AnalysisStatus status;
    status.isRunning = true;
    status.message = QStringLiteral("Judging candidates");
    status.done = 12;
    status.total = 40;
    status.currentStep = 7;
    // Log entries carry the index of their step. Step 0 therefore shows its logged text below,
    // while step 3, which has no entry, shows a standing description.
    status.stepLog = {{0, QStringLiteral("Fetching the App Store listing (1 of 1)")}};
    const ProgressChecklist::Progress progress = PlanStateTexts::progress(status, QStringLiteral("gb"));
    ASSERT_EQ(progress.steps.size(), 11);
    EXPECT_EQ(progress.steps[0].text, QStringLiteral("Fetching the App Store listing (1 of 1)"));
    EXPECT_EQ(progress.steps[3].text, QStringLiteral("Apps ranking for those searches"));
    // Step indexes count from zero: with currentStep 7, step 6 is done, 7 is current and 8 is
    // still to come.
    EXPECT_EQ(progress.steps[6].state, State::done);
    EXPECT_EQ(progress.steps[7].state, State::current);
    EXPECT_EQ(progress.steps[7].text, QStringLiteral("Judging candidates"));
    EXPECT_EQ(progress.steps[8].state, State::upcoming);
    // The count joins the overall message only; the current step above shows the same words
    // without it.
    EXPECT_EQ(progress.message, QStringLiteral("Judging candidates (12 of 40)"));
    EXPECT_EQ(progress.done, 12);
    EXPECT_EQ(progress.total, 40);
    EXPECT_EQ(progress.title, QStringLiteral("Finding keywords for the United Kingdom"));
}

TEST(PlanStateTextsTest, StartingCancellingAndEmptyTotalsReadAsTheyShould) {
    // The values follow the order in which the first test sets its fields. The current step is
    // left empty, so no step counts as done or current.
    PlanStateTexts::AnalysisStatus starting{true, QStringLiteral("Starting"), 0, 0, {}, {}};
    const auto first = PlanStateTexts::progress(starting, QStringLiteral("us"));
    EXPECT_EQ(first.message, QStringLiteral("Starting…"));
    EXPECT_FALSE(first.done.has_value());
    for (const auto& step : first.steps) {
        EXPECT_EQ(step.state, State::upcoming);
    }

    // The message stays bare although 3 of 9 is known, and the current step, index 2, takes the
    // cancelling text.
    PlanStateTexts::AnalysisStatus cancelling{true, QStringLiteral("Cancelling"), 3, 9, 2, {}};
    const auto stopping = PlanStateTexts::progress(cancelling, QStringLiteral("us"));
    EXPECT_TRUE(stopping.isCancelling);
    EXPECT_EQ(stopping.message, QStringLiteral("Cancelling"));
    EXPECT_EQ(stopping.steps[2].text, QStringLiteral("Cancelling"));

    // A total of zero must not produce a "(0 of 0)" after the message.
    PlanStateTexts::AnalysisStatus noTotal{true, QStringLiteral("Judging candidates"), 0, 0, 7, {}};
    EXPECT_EQ(PlanStateTexts::progress(noTotal, QStringLiteral("us")).message,
              QStringLiteral("Judging candidates"));
}

TEST(PlanStateTextsTest, TheNoPlanTextsNameTheOtherStorefronts) {
    EXPECT_EQ(PlanStateTexts::noPlanTitle(QStringLiteral("gb"), {}, false), QStringLiteral("No plan yet"));
    EXPECT_EQ(PlanStateTexts::noPlanTitle(QStringLiteral("gb"), {QStringLiteral("de")}, true),
              QStringLiteral("No plan yet for the United Kingdom"));
    EXPECT_TRUE(PlanStateTexts::noPlanExplanation(QStringLiteral("gb"), {})
                    .startsWith(QStringLiteral("Vantora finds the searches")));
    // The countries keep the order of the codes passed in; sorting by name would put France before
    // Germany.
    EXPECT_EQ(PlanStateTexts::noPlanExplanation(QStringLiteral("gb"), {"de", "fr", "it"}),
              QStringLiteral("Each storefront gets its own analysis, because people search "
                             "differently in each country. You have plans for Germany, France, "
                             "and Italy; pick one in the storefront menu, or find keywords for "
                             "the United Kingdom now."));
}

} // namespace
} // namespace vantora
