#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/AppServices.h"
#include "app/DailyCheckSteps.h"
#include "app/WindowModel.h"
#include "app/WindowModels.h"
#include "app/WindowSession.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

using namespace vantora;

TEST(AppServicesTest, AWindowComesBackShowingWhatItShowedAfterARestart) {
    QTemporaryDir dir;
    const QString storeFile = dir.filePath("Vantora.store");
    const QString defaultsFile = dir.filePath("Vantora.ini");
    const auto start = [&] {
        return std::make_unique<AppServices>(ModelContainer::open(Schema::current(), storeFile),
                                             std::make_unique<UserDefaults>(defaultsFile));
    };
    {
        const auto services = start();
        ModelContext& context = services->store().mainContext();
        for (const char* appId : {"1", "2"}) {
            context.insert(std::make_shared<TrackedApp>(appId, appId, QString(), "us", QString(),
                                                        QString(), QString(), std::nullopt));
        }
        context.save();
        WindowSession window(*services, 0);
        EXPECT_EQ(services->windowModels().all(), QList<WindowModel*>{&window.model()});
        window.restore();
        ASSERT_NE(window.model().selectedApp(), nullptr);
        window.model().open(services->trackedApps().at(1));
        window.model().show(RunTab::Rankings);
    }
    const auto services = start();
    WindowSession window(*services, 0);
    window.restore();
    ASSERT_NE(window.model().selectedApp(), nullptr);
    EXPECT_EQ(window.model().selectedApp()->appId(), services->trackedApps().at(1)->appId());
    EXPECT_EQ(window.model().section(), RunTab::Rankings);
    WindowSession second(*services, 1);
    EXPECT_EQ(services->windowModels().all().size(), 2);
    EXPECT_EQ(AppServices::version(), QStringLiteral("1.0"));
}

namespace {

class CountingSteps : public DailyCheckSteps {
public:
    QCoro::Task<void> syncTrackedApps() override {
        ++syncs;
        co_return;
    }
    QCoro::Task<void> checkRanks(QString appId, QString) override {
        checked.append(appId);
        co_return;
    }
    void updateRankings(QString, QString) override {}
    QCoro::Task<void> checkCompetitors(QString, QString, std::shared_ptr<AnalysisRun>) override {
        co_return;
    }
    QCoro::Task<void> checkWatchedApps() override { co_return; }

    int syncs = 0;
    QStringList checked;
};

} // namespace

TEST(AppServicesTest, AWindowsDailyChecksReadTheStoresAppsWhileSignedIn) {
    QTemporaryDir dir;
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(dir.filePath("Vantora.ini")));
    auto app = std::make_shared<TrackedApp>("9", "9", QString(), "us", QString(), QString(),
                                            QString(), std::nullopt);
    services.store().mainContext().insert(app);
    app->followSearches({"notes"}, "us");
    CountingSteps steps;
    WindowSession window(services, 0);
    window.runDailyChecks(steps);
    EXPECT_EQ(steps.syncs, 0);
    window.setSignedIn(true);
    // Every step answers at once, so the first chain has run by now.
    EXPECT_EQ(steps.syncs, 1);
    EXPECT_EQ(steps.checked, QStringList{"9"});
}
