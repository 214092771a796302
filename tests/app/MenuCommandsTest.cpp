/*
 * Checks the menu as a function of its context: which items are enabled, what they are called and
 * which shortcut they carry. The list is built anew for every lookup, so a test changes the
 * context or the window model and looks again. The last test goes the other way and applies
 * commands to a window model, then reads what changed in it.
 */
#include <gtest/gtest.h>

#include "TrackedApps.h"
#include "app/MenuActions.h"
#include "app/MenuCommands.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"

using namespace vantora;
using vantora::test::makeApp;

namespace {

// Returns a copy of the item. A missing command records a failure without stopping the test, and
// the empty item only lets the caller carry on.
MenuItem itemOf(const MenuContext& context, MenuCommand command) {
    for (const MenuItem& item : menuItems(context)) {
        if (item.command == command) {
            return item;
        }
    }
    ADD_FAILURE() << "no such command";
    return {};
}

} // namespace

TEST(MenuCommandsTest, WithoutAWindowOnlyFeedbackAndUpdatesWork) {
    MenuContext context;
    context.canCheckForUpdates = true;
    // Walks the whole menu, so a new command that is enabled without a window fails here until it
    // is added to the expected ones.
    for (const MenuItem& item : menuItems(context)) {
        const bool expected = item.command == MenuCommand::CheckForUpdates ||
                              item.command == MenuCommand::RequestFeature ||
                              item.command == MenuCommand::ReportBug;
        EXPECT_EQ(item.enabled, expected) << item.title.toStdString();
    }
    context.canCheckForUpdates = false;
    EXPECT_FALSE(itemOf(context, MenuCommand::CheckForUpdates).enabled);
}

TEST(MenuCommandsTest, TitlesAndShortcutsFollowTheWindowsApp) {
    WindowModel window;
    const auto app = makeApp("1");
    window.open(app);
    MenuContext context;
    context.window = &window;
    EXPECT_EQ(itemOf(context, MenuCommand::ShowPerformance).shortcut, QStringLiteral("Ctrl+5"));
    EXPECT_EQ(itemOf(context, MenuCommand::ShowPerformance).title, QStringLiteral("Performance"));
    EXPECT_TRUE(itemOf(context, MenuCommand::OpenInAppStore).enabled);
    EXPECT_FALSE(itemOf(context, MenuCommand::OpenInAppStoreConnect).enabled);
    EXPECT_FALSE(itemOf(context, MenuCommand::DownloadNewReports).enabled);
    EXPECT_FALSE(itemOf(context, MenuCommand::ExportKeywordsCsv).enabled);
    // Outside the Keywords section Add Searches needs no run.
    EXPECT_TRUE(itemOf(context, MenuCommand::AddSearches).enabled);
    // The same command now depends on a run, and app 1 has none.
    window.show(RunTab::Keywords);
    EXPECT_FALSE(itemOf(context, MenuCommand::AddSearches).enabled);

    context.analysisRunning = true;
    // The open app's key is "1". An analysis of another app leaves the title alone but disables
    // the item; once the key matches, the same item turns into an enabled Cancel with its own
    // shortcut.
    context.runningAppKey = QStringLiteral("2");
    MenuItem first = itemOf(context, MenuCommand::FindKeywordsOrCancel);
    EXPECT_EQ(first.title, QStringLiteral("Find Keywords…"));
    EXPECT_FALSE(first.enabled);
    context.runningAppKey = QStringLiteral("1");
    first = itemOf(context, MenuCommand::FindKeywordsOrCancel);
    EXPECT_EQ(first.title, QStringLiteral("Cancel Analysis"));
    EXPECT_EQ(first.shortcut, QStringLiteral("Ctrl+."));
    EXPECT_TRUE(first.enabled);
}

TEST(MenuCommandsTest, ScreenshotSavesFollowTheScreenshotsWindow) {
    MenuContext context;
    context.screenshotsInFront = true;
    EXPECT_TRUE(itemOf(context, MenuCommand::SaveAllScreenshots).enabled);
    EXPECT_FALSE(itemOf(context, MenuCommand::SaveSelectedScreenshots).enabled);
    // Saving the selection needs selecting mode and a selection, while saving all needed neither.
    // A save under way then disables both.
    context.screenshotsSelecting = true;
    context.screenshotsHaveSelection = true;
    EXPECT_TRUE(itemOf(context, MenuCommand::SaveSelectedScreenshots).enabled);
    context.screenshotsSaving = true;
    EXPECT_FALSE(itemOf(context, MenuCommand::SaveSelectedScreenshots).enabled);
    EXPECT_FALSE(itemOf(context, MenuCommand::SaveAllScreenshots).enabled);
}

TEST(MenuCommandsTest, WindowActionsChangeTheModel) {
    WindowModel window;
    // The result tells whether the model took the command. These two need an open app, so they are
    // refused while there is none.
    EXPECT_FALSE(applyToWindow(MenuCommand::ShowKeywords, window));
    EXPECT_FALSE(applyToWindow(MenuCommand::RemoveApp, window));
    const auto app = makeApp("1");
    window.open(app);
    // Starts from exploring, to show that Add Searches also leaves that mode and moves from the
    // Plan section to Rankings.
    window.openExploration(std::nullopt);
    EXPECT_TRUE(applyToWindow(MenuCommand::AddSearches, window));
    EXPECT_EQ(window.section(), RunTab::Rankings);
    EXPECT_FALSE(window.exploring());
    EXPECT_TRUE(window.showAddSearches());
    // In the Keywords section the same command opens the sheet for judging searches and not the
    // one for adding them.
    window.show(RunTab::Keywords);
    EXPECT_TRUE(applyToWindow(MenuCommand::AddSearches, window));
    EXPECT_TRUE(window.showJudgeSearches());
    EXPECT_TRUE(applyToWindow(MenuCommand::RemoveApp, window));
    EXPECT_EQ(window.pendingRemoval(), app);
    EXPECT_TRUE(applyToWindow(MenuCommand::ReportBug, window));
    EXPECT_EQ(window.feedback(), FeedbackKind::Bug);
    // Refused even with an app open: opening a store page is not a change to the window model.
    EXPECT_FALSE(applyToWindow(MenuCommand::OpenInAppStore, window));
}
