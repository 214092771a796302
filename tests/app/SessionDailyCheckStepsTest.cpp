#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/AppServices.h"
#include "app/SessionDailyCheckSteps.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/FakeHttpServer.h"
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
    steps.updateRankings(QStringLiteral("8"), QStringLiteral("us"));
    test::runTask(steps.checkCompetitors(QStringLiteral("8"), QStringLiteral("us"), nullptr));
    test::runTask(steps.checkWatchedApps());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace vantora
