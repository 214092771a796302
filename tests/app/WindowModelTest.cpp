/*
 * Exercises the state behind a window: the open app, the section, the exploring and watching
 * modes, the selections and the sheets. Most tests call the model's setters and navigation methods
 * and read the result back. Others count its notices, since views depend on hearing about a change
 * once and not at all when nothing changed. Notices come in two forms, a general one and one that
 * names the changed properties, and the later tests fix their order and how changes are grouped.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QStringList>

#include "TrackedApps.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "support/WindowPropertiesPrinter.h"

using namespace vantora;
using vantora::test::addRun;
using vantora::test::makeApp;

namespace {

// Stands in for the analysis: it keeps the apps it was asked to start, so a test can tell a direct
// start from one held back for confirmation.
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
    // Both values equal the defaults, so neither call may send a notice.
    model.setShowInspector(true);
    model.setFilter(QString());
    EXPECT_EQ(changes, 0);
    model.setFilter(QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
    const auto app = makeApp("1", "us");
    model.open(app);
    // The first opening may send notices of its own, so the count restarts here and covers only
    // the repeated one.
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
    // No ID means going back to the exploration last shown, not to an empty one. Opening the watch
    // without an ID works the same way below.
    model.openExploration(std::nullopt);
    EXPECT_EQ(model.explorationID(), shown);
    EXPECT_TRUE(model.exploring());
    EXPECT_FALSE(model.watching());
    model.openWatch(std::nullopt);
    EXPECT_EQ(model.watchID(), QStringLiteral("9|us"));
    model.open(makeApp("1", "us"));
    EXPECT_FALSE(model.exploring());
    EXPECT_FALSE(model.watching());
    // Unlike opening without an ID, this forgets the remembered exploration.
    model.newExploration();
    EXPECT_EQ(model.explorationID(), std::nullopt);
    model.show(RunTab::Keywords);
    EXPECT_EQ(model.section(), RunTab::Keywords);
    EXPECT_FALSE(model.exploring());
}

TEST(WindowModelTest, WidthsFollowTheSidebarAndTheMeasuredEdge) {
    WindowModel model;
    // The window is 1360 wide by default. An edge at 1400 lies beyond it, and the room is held at
    // 0 instead of becoming -40; an edge at 1000 leaves 360.
    model.setDetailEnd(1400);
    EXPECT_DOUBLE_EQ(model.trailingRoom(), 0);
    model.setDetailEnd(1000);
    EXPECT_DOUBLE_EQ(model.trailingRoom(), 360);
    model.setSidebarVisible(false);
    // Hiding the sidebar gives its 252 back to the content: 1108 + 252 = 1360.
    EXPECT_DOUBLE_EQ(model.contentWidth(), 1360);
}

TEST(WindowModelTest, FindKeywordsAsksOnlyForARunInTheAppsOwnStorefront) {
    WindowModel model;
    RecordingStarter starter;
    const auto elsewhere = makeApp("1", "us");
    // This run is in "gb" while the app's own storefront is "us", so there is nothing to confirm
    // and the analysis starts at once.
    addRun(elsewhere, "gb");
    model.findKeywords(elsewhere, starter);
    EXPECT_EQ(starter.started.size(), 1);
    EXPECT_EQ(model.confirmFindKeywords(), nullptr);

    const auto here = makeApp("2", "gb");
    addRun(here, "gb");
    model.findKeywords(here, starter);
    // The count stays at the one start from before: this app waits as the one to confirm.
    EXPECT_EQ(starter.started.size(), 1);
    EXPECT_EQ(model.confirmFindKeywords(), here);
}

TEST(WindowModelTest, StorePagesUseAWebLinkOrBuildOne) {
    WindowModel model;
    EXPECT_EQ(model.appStorePage(), std::nullopt);
    model.open(makeApp("12", "US", "https://example.com/app"));
    EXPECT_EQ(model.appStorePage(), QUrl("https://example.com/app"));
    // Only a web link is used as it stands. For a file link the page is built from the lowercased
    // storefront and the app's ID.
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
    // Connected only after the setup, so the count covers forgetApp alone. The app is dropped from
    // three places, yet followers hear one notice and can't see the model half cleaned.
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
    // Closing clears the link, the source and the watch flag together, so the next opening can't
    // inherit them.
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
    // The watch ID is the app ID and the storefront joined by a bar.
    EXPECT_EQ(model.watchID(), QStringLiteral("5|gb"));
    EXPECT_TRUE(model.watching());

    model.show(RunTab::Keywords);
    const auto app = makeApp("1", "us");
    model.selectOnPlan(app);
    EXPECT_EQ(model.section(), RunTab::Plan);
    EXPECT_FALSE(model.watching());
}

TEST(WindowModelTest, EachFollowerHearsOnlyThePropertiesItNamed) {
    WindowModel model;
    // Each follower has its own object as the context of its connection, as separate views would.
    QObject sizeView;
    QObject sectionView;
    QObject selectionView;
    int sizeCalls = 0;
    int sectionCalls = 0;
    int selectionCalls = 0;
    // Content width is derived, so both the window's width and the sidebar's visibility must reach
    // this follower.
    model.onChangeOf(WindowModel::ContentWidth, &sizeView, [&] { ++sizeCalls; });
    model.onChangeOf(WindowModel::Section, &sectionView, [&] { ++sectionCalls; });
    model.onChangeOf(WindowModel::KeywordSelection, &selectionView, [&] { ++selectionCalls; });

    struct Step {
        const char* name;
        std::function<void()> act;
        int size;
        int section;
        int selection;
    };
    // The steps build on one another, so their order matters: the repeated width is no change only
    // because the first step set it, and the batch has a selection to clear only because the step
    // before made one.
    const QList<Step> steps = {
        {"resize", [&] { model.setWindowWidth(1100); }, 1, 0, 0},
        {"sidebar hidden", [&] { model.setSidebarVisible(false); }, 1, 0, 0},
        {"same width again", [&] { model.setWindowWidth(1100); }, 0, 0, 0},
        {"another section", [&] { model.show(RunTab::Keywords); }, 0, 1, 0},
        {"a selection", [&] { model.setKeywordSelection({QUuid::createUuid()}); }, 0, 0, 1},
        {"a batch of both",
         [&] {
             // Notices are held until the guard goes out of scope at the end of the lambda. The
             // section changes twice in the batch, but its follower is called once.
             const WindowModel::BatchGuard batch(model);
             model.setSection(RunTab::Competitors);
             model.setKeywordSelection({});
             model.setSection(RunTab::Rankings);
         },
         0, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared for every step, so the expected numbers are per step and not running totals.
        sizeCalls = sectionCalls = selectionCalls = 0;
        step.act();
        EXPECT_EQ(sizeCalls, step.size);
        EXPECT_EQ(sectionCalls, step.section);
        EXPECT_EQ(selectionCalls, step.selection);
    }
}

TEST(WindowModelTest, AFinerNoticeComesBeforeChangedAndAChangeMadeInItIsToldOnItsOwn) {
    WindowModel model;
    QObject view;
    QList<WindowModel::Properties> told;
    QStringList order;
    QObject::connect(&model, &WindowModel::propertiesChanged, &view,
                     [&](WindowModel::Properties properties) {
                         told.append(properties);
                         order.append(QStringLiteral("properties"));
                     });
    QObject::connect(&model, &Observable::changed, &view,
                     [&] { order.append(QStringLiteral("changed")); });
    // A follower that answers a section by choosing searches: its change is a notice of its own.
    model.onChangeOf(WindowModel::Section, &view,
                     [&] { model.setKeywordSelection({QUuid::createUuid()}); });
    model.setFilter(QStringLiteral("photo"));
    model.show(RunTab::Keywords);
    // Stops the test here if the count is wrong, as the lines below index into the list.
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[0], WindowModel::Properties(WindowModel::Filter));
    // Entering a new section also clears the filter set just before, and both changes arrive in
    // one notice.
    EXPECT_EQ(told[1], WindowModel::Section | WindowModel::Filter);
    EXPECT_EQ(told[2], WindowModel::Properties(WindowModel::KeywordSelection));
    // A failed comparison names them.
    EXPECT_EQ(testing::PrintToString(told[1]), "Section|Filter");
    // The first pair is the filter. Then the section's finer notice goes out, and its follower
    // changes the selection, which sends a complete pair of its own before the section's general
    // notice comes last.
    EXPECT_EQ(order, (QStringList{"properties", "changed", "properties", "properties", "changed",
                                  "changed"}));
}

TEST(WindowModelTest, ANewSectionOrExplorationStartsWithItsChoicesCleared) {
    WindowModel model;
    model.setFilter(QStringLiteral("photo"));
    // Plan is already the section, so this is no change and the filter stays.
    model.setSection(RunTab::Plan);
    EXPECT_EQ(model.filter(), QStringLiteral("photo"));
    model.setSection(RunTab::Keywords);
    EXPECT_TRUE(model.filter().isEmpty());

    const QUuid first = QUuid::createUuid();
    model.setExplorationID(first);
    model.setExploreSelection({QStringLiteral("photo editor")});
    // Setting the same ID again must not lose the selection; only a different one clears it.
    model.setExplorationID(first);
    EXPECT_EQ(model.exploreSelection().size(), 1);
    model.setExplorationID(QUuid::createUuid());
    EXPECT_TRUE(model.exploreSelection().isEmpty());

    // The searches and the competitor chosen are the shown run's: the same run keeps them,
    // another run (of another app, or none) starts with none, in the notice of the run.
    const auto run = std::make_shared<AnalysisRun>();
    const auto another = std::make_shared<AnalysisRun>();
    QList<WindowModel::Properties> told;
    QObject::connect(&model, &WindowModel::propertiesChanged,
                     [&told](WindowModel::Properties properties) { told.append(properties); });
    for (const auto& shown : {run, another, std::shared_ptr<AnalysisRun>()}) {
        // Each round starts again from the same run with fresh choices, and the notices so far are
        // dropped, so only the switch to the round's run is judged.
        model.setCurrentRun(run);
        model.setKeywordSelection({QUuid::createUuid()});
        model.setCompetitorSelection(QStringLiteral("284882215"));
        told.clear();
        model.setCurrentRun(shown);
        EXPECT_EQ(model.keywordSelection().isEmpty(), shown != run);
        EXPECT_EQ(model.competitorSelection().has_value(), shown == run);
        // For the same run only the kept choices are checked. For another run, or none, a single
        // notice must name the run and both cleared choices, so a view never pairs the new run
        // with old choices.
        if (shown != run) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0], WindowModel::CurrentRun | WindowModel::KeywordSelection |
                                   WindowModel::CompetitorSelection);
        }
    }
}
