/*
 * Checks when a switched tick in the keywords table plays its pop. Each test flips the first
 * result's selection on the run, refreshes the view and then looks up the animation in the table
 * delegate's TickPop under that result's id. Both end by settling the table while the view and the
 * fixture's services still stand.
 */
#include <gtest/gtest.h>

#include <QTableView>
#include <QVariantAnimation>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "platform/MotionPreference.h"
#include "support/WaitUntil.h"
#include "support/ui/PlanRunFixture.h"
#include "ui/keywords/KeywordTableDelegate.h"
#include "ui/keywords/KeywordsListView.h"
#include "ui/kit/MotionEffects.h"
#include "ui/kit/TickPop.h"

namespace vantora {
namespace {

class KeywordTickPopTest : public ::testing::Test, public test::PlanRunFixture {
protected:
    // Hides the table and waits for the fills it started to stop, as the services go first.
    static void settleTable(KeywordsListView& view) {
        view.hide();
        EXPECT_TRUE(test::waitUntil([&view] { return !view.lookingUp(); }));
    }

    // Switches the first search's tick and lets the table hear of it.
    static void switchFirstTick(AnalysisRun& run, KeywordsListView& view) {
        const auto result = run.keywords().first();
        result->setSelected(!result->selected());
        view.refresh();
    }

    // Null means that no pop is held for the first search; the tests read that as "no pop was
    // started".
    static QVariantAnimation* popOf(KeywordsListView& view, const AnalysisRun& run) {
        auto* delegate = qobject_cast<KeywordTableDelegate*>(view.table()->itemDelegate());
        return delegate->tickPop()->animation(run.keywords().first()->id().toString());
    }
};

TEST_F(KeywordTickPopTest, ASwitchedTickPopsButAFirstSightDoesNot) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    KeywordsListView view(context(), run, app);
    view.resize(1200, 600);
    view.show();
    // This refresh comes before any switch, so a pop found here could only come from first sight
    // of the tick.
    view.refresh();
    EXPECT_EQ(popOf(view, *run), nullptr);

    switchFirstTick(*run, view);
    QVariantAnimation* pop = popOf(view, *run);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->state(), QAbstractAnimation::Running);
    // The constant is in seconds and a Qt duration in milliseconds, hence the factor of 1000.
    EXPECT_EQ(pop->duration(), int(tickPopDuration * 1000));
    auto* delegate = qobject_cast<KeywordTableDelegate*>(view.table()->itemDelegate());
    const QString key = run->keywords().first()->id().toString();
    // The clock is moved by hand, so the scale is read at a known moment without waiting.
    pop->setCurrentTime(30);
    EXPECT_LT(delegate->tickPop()->scale(key), 1.0);
    pop->setCurrentTime(pop->duration());
    EXPECT_DOUBLE_EQ(delegate->tickPop()->scale(key), 1.0);
    settleTable(view);
}

TEST_F(KeywordTickPopTest, UnderReducedMotionATickSwitchesWithoutAPop) {
    services->motion().setReduced(true);
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    KeywordsListView view(context(), run, app);
    view.resize(1200, 600);
    view.show();
    switchFirstTick(*run, view);
    // The second switch changes a tick that the refresh in the first has already shown to the
    // table, so first sight cannot explain the missing pop.
    switchFirstTick(*run, view);
    EXPECT_EQ(popOf(view, *run), nullptr);
    settleTable(view);
}

} // namespace
} // namespace vantora
