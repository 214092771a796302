#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TrackedApps.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/DailyChecks.h"
#include "app/SessionDailyCheckSteps.h"
#include "app/TrackedAppLookup.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/FakeHttpServer.h"
#include "support/PoolHold.h"
#include "support/RunTask.h"

namespace vantora {
namespace {

TEST(SessionDailyCheckStepsTest, WithoutAKeyTheSyncOnlyMarksAppsUnconnectedAndGoneAppsAreSkipped) {
    QTemporaryDir folder;
    test::FakeHttpServer server;
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("d.ini"))),
                         std::make_shared<MemoryStore>(),
                         AppServices::Endpoints{server.url(QStringLiteral("/store")),
                                                server.url(QStringLiteral("/hints")),
                                                server.url(QStringLiteral("/connect"))});
    auto app = std::make_shared<TrackedApp>(QStringLiteral("7"), QStringLiteral("Lumen"), QString(),
                                            QStringLiteral("us"), QString(), QString(), QString(),
                                            std::nullopt);
    app->setAscConnected(true);
    services.store().mainContext().insert(app);
    services.store().mainContext().save();
    SessionDailyCheckSteps steps(services.analysis(), services.asc());

    test::runTask(steps.syncTrackedApps());
    EXPECT_FALSE(app->ascConnected());

    // Steps for an app no longer tracked return without asking anyone.
    test::runTask(steps.checkRanks(QStringLiteral("8"), QStringLiteral("us")));
    test::runTask(steps.updateRankings(QStringLiteral("8"), QStringLiteral("us")));
    test::runTask(steps.checkCompetitors(QStringLiteral("8"), QStringLiteral("us"), nullptr));
    test::runTask(steps.checkWatchedApps());
    EXPECT_TRUE(server.requests().isEmpty());
}

// A day's check of ten tracked apps must not leave each one's latest run, thousands of judged
// searches, held in memory: it follows the run's searches and lets the results be.
TEST(SessionDailyCheckStepsTest, ADailyCheckFollowsTheRunsSearchesAndLeavesItsResultsUnread) {
    QTemporaryDir folder;
    test::FakeHttpServer server;
    const QString storeFile = folder.filePath(QStringLiteral("Vantora.store"));
    const auto start = [&] {
        return std::make_unique<AppServices>(
            ModelContainer::open(Schema::current(), storeFile),
            std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("d.ini"))),
            std::make_shared<MemoryStore>(),
            AppServices::Endpoints{server.url(QStringLiteral("/store")),
                                   server.url(QStringLiteral("/hints")),
                                   server.url(QStringLiteral("/connect"))});
    };
    {
        const auto services = start();
        auto app = test::makeApp(QStringLiteral("7"));
        services->store().mainContext().insert(app);
        const auto run = test::addRun(app, QStringLiteral("us"));
        for (const char* text : {"habit tracker", "mood diary"}) {
            auto result = std::make_shared<KeywordResult>();
            result->setText(QString::fromLatin1(text));
            run->appendKeyword(result);
        }
        services->store().mainContext().save();
    }
    const auto services = start();
    ModelContext& context = services->store().mainContext();
    SessionDailyCheckSteps steps(services->analysis(), services->asc());

    // The steps go with their window, which may close while the followed searches are listed
    // on a worker: the check goes on without them.
    {
        test::PoolHold hold;
        auto closing =
            std::make_unique<SessionDailyCheckSteps>(services->analysis(), services->asc());
        QCoro::Task<void> ranks = closing->checkRanks(QStringLiteral("7"), QStringLiteral("us"));
        closing.reset();
        hold.release();
        test::runTask(std::move(ranks));
    }
    // The fake store answers no search, so the check ends at its first.
    EXPECT_EQ(server.requests("GET", QStringLiteral("/store/search")).size(), 1);
    test::runTask(steps.updateRankings(QStringLiteral("7"), QStringLiteral("us")));
    const auto app = findTrackedApp(context, QStringLiteral("7"));
    ASSERT_NE(app, nullptr);
    const auto run = DailyChecks::latestRun(*app, QStringLiteral("us"));
    ASSERT_NE(run, nullptr);
    test::runTask(steps.checkCompetitors(QStringLiteral("7"), QStringLiteral("us"), run));

    EXPECT_TRUE(context.relationUnread(*run, AnalysisRun::KeywordsProperty));
    // What the checks follow still holds the run's searches, read for their texts alone.
    const QStringList followed = services->analysis().followedSearches(*app, QStringLiteral("us"));
    EXPECT_TRUE(followed.contains(QStringLiteral("habit tracker")));
    EXPECT_TRUE(followed.contains(QStringLiteral("mood diary")));
    EXPECT_TRUE(context.relationUnread(*run, AnalysisRun::KeywordsProperty));
}

} // namespace
} // namespace vantora
