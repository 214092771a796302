#include <gtest/gtest.h>

#include "TrackedApps.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"

using namespace vantora;
using vantora::test::addRun;
using vantora::test::makeApp;

namespace {

class RecordingStarter : public KeywordAnalysisStarter {
public:
    void findKeywords(std::shared_ptr<TrackedApp> app) override { started.append(app); }
    QList<std::shared_ptr<TrackedApp>> started;
};

} // namespace

TEST(WindowModelTest, StartsInTheAppModeWithItsDefaults) {
    WindowModel model;
    EXPECT_EQ(model.selectedApp(), nullptr);
    EXPECT_EQ(model.section(), RunTab::Plan);
    EXPECT_TRUE(model.showInspector());
    EXPECT_TRUE(model.sidebarVisible());
    EXPECT_FALSE(model.exploring());
    EXPECT_FALSE(model.watching());
    EXPECT_DOUBLE_EQ(model.contentWidth(), 1108);
    EXPECT_DOUBLE_EQ(model.trailingRoom(), 0);
}

TEST(WindowModelTest, TellsOnlyRealChanges) {
    WindowModel model;
    int changes = 0;
    QObject::connect(&model, &Observable::changed, [&changes] { ++changes; });
    model.setShowInspector(true);
    model.setFilter(QString());
    EXPECT_EQ(changes, 0);
    model.setFilter(QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
    const auto app = makeApp("1", "us");
    model.open(app);
    changes = 0;
    model.open(app);
    EXPECT_EQ(changes, 0);
}

TEST(WindowModelTest, NavigationLeavesTheOtherModes) {
    WindowModel model;
    const QUuid shown = QUuid::createUuid();
    model.openExploration(shown);
    model.openWatch(QStringLiteral("9|us"));
    EXPECT_TRUE(model.watching());
    EXPECT_FALSE(model.exploring());
    model.openExploration(std::nullopt);
    EXPECT_EQ(model.explorationID(), shown);
    EXPECT_TRUE(model.exploring());
    EXPECT_FALSE(model.watching());
    model.openWatch(std::nullopt);
    EXPECT_EQ(model.watchID(), QStringLiteral("9|us"));
    model.open(makeApp("1", "us"));
    EXPECT_FALSE(model.exploring());
    EXPECT_FALSE(model.watching());
    model.newExploration();
    EXPECT_EQ(model.explorationID(), std::nullopt);
    model.show(RunTab::Keywords);
    EXPECT_EQ(model.section(), RunTab::Keywords);
    EXPECT_FALSE(model.exploring());
}

TEST(WindowModelTest, WidthsFollowTheSidebarAndTheMeasuredEdge) {
    WindowModel model;
    model.setDetailEnd(1400);
    EXPECT_DOUBLE_EQ(model.trailingRoom(), 0);
    model.setDetailEnd(1000);
    EXPECT_DOUBLE_EQ(model.trailingRoom(), 360);
    model.setSidebarVisible(false);
    EXPECT_DOUBLE_EQ(model.contentWidth(), 1360);
}

TEST(WindowModelTest, FindKeywordsAsksOnlyForARunInTheAppsOwnStorefront) {
    WindowModel model;
    RecordingStarter starter;
    const auto elsewhere = makeApp("1", "us");
    addRun(elsewhere, "gb");
    model.findKeywords(elsewhere, starter);
    EXPECT_EQ(starter.started.size(), 1);
    EXPECT_EQ(model.confirmFindKeywords(), nullptr);

    const auto here = makeApp("2", "gb");
    addRun(here, "gb");
    model.findKeywords(here, starter);
    EXPECT_EQ(starter.started.size(), 1);
    EXPECT_EQ(model.confirmFindKeywords(), here);
}

TEST(WindowModelTest, StorePagesUseAWebLinkOrBuildOne) {
    WindowModel model;
    EXPECT_EQ(model.appStorePage(), std::nullopt);
    model.open(makeApp("12", "US", "https://example.com/app"));
    EXPECT_EQ(model.appStorePage(), QUrl("https://example.com/app"));
    model.open(makeApp("12", "US", "file:///etc/passwd"));
    EXPECT_EQ(model.appStorePage(), QUrl("https://apps.apple.com/us/app/id12"));
    EXPECT_EQ(model.appStoreConnectPage(),
              QUrl("https://appstoreconnect.apple.com/apps/12/distribution"));
}

TEST(WindowModelTest, ForgettingAnAppDropsItEverywhere) {
    WindowModel model;
    const auto gone = makeApp("1", "us");
    const auto other = makeApp("2", "us");
    model.open(gone);
    model.setPendingRemoval(gone);
    model.setConfirmFindKeywords(gone);
    EXPECT_TRUE(model.refersTo(*gone));
    int changes = 0;
    QObject::connect(&model, &Observable::changed, [&changes] { ++changes; });
    model.forgetApp(*gone, other);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(model.refersTo(*gone));
    EXPECT_EQ(model.selectedApp(), other);
}

TEST(WindowModelTest, TheAddAppSheetStartsFromWhatItsOpenerSet) {
    WindowModel model;
    model.addAppWithLink(AddAppSource::Link, QStringLiteral("https://apps.apple.com/us/app/id1"));
    EXPECT_TRUE(model.showAddApp());
    EXPECT_EQ(model.pendingLink(), QStringLiteral("https://apps.apple.com/us/app/id1"));
    model.setAddAppToWatch(true);
    model.addAppSheetClosed();
    EXPECT_FALSE(model.showAddApp());
    EXPECT_EQ(model.pendingLink(), std::nullopt);
    EXPECT_EQ(model.addAppSource(), std::nullopt);
    EXPECT_FALSE(model.addAppToWatch());

    WatchedApp watched;
    watched.appId = QStringLiteral("5");
    watched.storefront = QStringLiteral("gb");
    model.openExploration(std::nullopt);
    model.showWatched(watched);
    EXPECT_EQ(model.watchID(), QStringLiteral("5|gb"));
    EXPECT_TRUE(model.watching());

    model.show(RunTab::Keywords);
    const auto app = makeApp("1", "us");
    model.selectOnPlan(app);
    EXPECT_EQ(model.section(), RunTab::Plan);
    EXPECT_FALSE(model.watching());
}
