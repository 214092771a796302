#include <gtest/gtest.h>

#include "TrackedApps.h"
#include "app/AppRemoval.h"
#include "app/Confirmations.h"
#include "app/WindowModel.h"
#include "app/WindowModels.h"
#include "app/WindowRemovals.h"
#include "model/Exploration.h"
#include "model/AnalysisRun.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

using namespace vantora;
using vantora::test::addRun;
using vantora::test::makeApp;

TEST(ConfirmationsTest, TextsNameWhatIsConfirmed) {
    const Confirmation exploration = Confirmation::explorationDeletion("Notes apps");
    EXPECT_EQ(exploration.title, QStringLiteral("Delete the exploration of “Notes apps”?"));
    EXPECT_EQ(exploration.confirmTitle, QStringLiteral("Delete"));
    EXPECT_TRUE(exploration.destructive);

    EXPECT_EQ(Confirmation::appRemoval("Bear - Markdown Notes").title,
              QStringLiteral("Remove Bear from Vantora?"));
    const Confirmation unwatch = Confirmation::unwatch("Things: To Do", 0);
    EXPECT_EQ(unwatch.title, QStringLiteral("Stop watching Things?"));
    EXPECT_EQ(unwatch.message, QStringLiteral("Vantora stops checking it every day, and the 0 days "
                                              "of history it kept are deleted from this computer."));

    const Confirmation again = Confirmation::findKeywordsAgain("us");
    EXPECT_EQ(again.title, QStringLiteral("Find keywords again for the United States?"));
    EXPECT_FALSE(again.destructive);
    EXPECT_TRUE(again.hasCancel);
}

namespace {

class RecordingCanceller : public AnalysisCanceller {
public:
    void cancelAnalysisOf(const QString& appId) override { cancelled.append(appId); }
    QStringList cancelled;
};
} // namespace

TEST(ConfirmationsTest, RemovingAnAppReachesEveryWindowAndItsAnalysis) {
    auto store = ModelContainer::inMemory(Schema::current());
    ModelContext& context = store->mainContext();
    const auto kept = makeApp("1");
    const auto removed = makeApp("2");
    context.insert(kept);
    context.insert(removed);
    const auto run = addRun(removed, "us");
    context.save();

    WindowModels windows;
    WindowModel showing;
    WindowModel other;
    WindowModel elsewhere;
    windows.add(&showing);
    windows.add(&other);
    windows.add(&elsewhere);
    showing.open(removed);
    showing.setCurrentRun(run);
    other.setPendingRemoval(removed);
    elsewhere.open(kept);
    RecordingCanceller canceller;

    const QString failure =
        removeTrackedApp(removed, context.fetch<TrackedApp>(), windows, context, &canceller);
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(showing.selectedApp(), kept);
    EXPECT_EQ(showing.currentRun(), nullptr);
    EXPECT_EQ(other.pendingRemoval(), nullptr);
    EXPECT_EQ(elsewhere.selectedApp(), kept);
    EXPECT_EQ(canceller.cancelled, QStringList{"2"});
    EXPECT_EQ(context.fetch<TrackedApp>(), QList<std::shared_ptr<TrackedApp>>{kept});
    EXPECT_TRUE(context.fetch<AnalysisRun>().isEmpty());

    // The only app left: the window ends with none.
    removeTrackedApp(kept, context.fetch<TrackedApp>(), windows, context, nullptr);
    EXPECT_EQ(elsewhere.selectedApp(), nullptr);
}

TEST(ConfirmationsTest, DeletingAnExplorationClearsOnlyTheShownOne) {
    auto store = ModelContainer::inMemory(Schema::current());
    ModelContext& context = store->mainContext();
    auto shown = std::make_shared<Exploration>();
    auto other = std::make_shared<Exploration>();
    shown->setId(QUuid::createUuid());
    other->setId(QUuid::createUuid());
    context.insert(shown);
    context.insert(other);
    WindowModel window;
    window.openExploration(shown->id());
    deleteExploration(window, other, context);
    EXPECT_EQ(window.explorationID(), shown->id());
    deleteExploration(window, shown, context);
    EXPECT_EQ(window.explorationID(), std::nullopt);
    EXPECT_TRUE(window.exploring());
    EXPECT_TRUE(context.fetch<Exploration>().isEmpty());
}
