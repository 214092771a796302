/*
 * Checks how a window's stored values travel between UserDefaults and a WindowModel.
 * WindowState::load reads the values under a key prefix, and restore applies them to a model,
 * checking the stored app against the list it is given. A WindowStateSaver attached to the same
 * model writes later changes back under that prefix, so the round trip works when the saver exists
 * before the restore and the defaults are synced before another reader opens the file. The rule
 * tests build a WindowState by hand and leave the defaults out.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TrackedApps.h"
#include "app/WindowModel.h"
#include "app/WindowState.h"
#include "app/WindowStateSaver.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"

using namespace vantora;
using vantora::test::makeApp;

namespace {

class WindowStateTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    // Takes its path from m_dir, so the folder must stay declared first. Members are destroyed in
    // reverse order, which also lets the defaults go before the folder is removed.
    UserDefaults m_defaults{m_dir.filePath(QStringLiteral("defaults.ini"))};
    // The order counts: the app with id "1" comes first and is the one restore falls back to.
    QList<std::shared_ptr<TrackedApp>> m_apps{makeApp("1"), makeApp("2")};
};


TEST_F(WindowStateTest, NothingStoredSelectsTheFirstAppAndKeepsTheDefaults) {
    WindowModel model;
    WindowState::load(m_defaults, QStringLiteral("w")).restore(model, m_apps);
    EXPECT_EQ(model.selectedApp(), m_apps.first());
    EXPECT_TRUE(model.showInspector());
    EXPECT_FALSE(model.exploring());
    EXPECT_FALSE(model.watching());
    EXPECT_EQ(model.section(), RunTab::Plan);
}

TEST_F(WindowStateTest, RestoreFollowsItsRules) {
    struct Case {
        const char* name;
        // The initialisers below are positional: app id, section, inspector, exploring,
        // exploration id, watching, watched id. Reordering the fields of WindowState would
        // silently change what the two middle flags mean.
        WindowState stored;
        std::shared_ptr<TrackedApp> app;
        RunTab section;
        bool exploring;
        bool watching;
        std::optional<QUuid> exploration;
    };
    const QUuid id = QUuid::createUuid();
    // Upper case is the spelling the saver writes. Both spellings parse to the same QUuid, so the
    // two cases expect the same id.
    const QString upper = id.toString(QUuid::WithoutBraces).toUpper();
    const QString lower = upper.toLower();
    // An app id missing from the list gives the first app, and a section that does not match
    // exactly, such as "keywords", gives Plan. Exploring beats watching when both are stored, and
    // an unreadable uuid still leaves the window exploring, only without an id.
    const QList<Case> cases = {
        {"stored app", {"2", "Keywords", true, false, {}, false, {}}, m_apps[1], RunTab::Keywords,
         false, false, {}},
        {"removed app", {"9", {}, true, false, {}, false, {}}, m_apps[0], RunTab::Plan, false, false,
         {}},
        {"revenue", {"1", "Revenue", true, false, {}, false, {}}, m_apps[0], RunTab::Plan, false,
         false, {}},
        {"lower-case raw", {"1", "keywords", true, false, {}, false, {}}, m_apps[0], RunTab::Plan,
         false, false, {}},
        {"explore wins", {"1", {}, true, true, upper, true, "3|us"}, m_apps[0], RunTab::Plan, true,
         false, id},
        {"lower-case uuid", {"1", {}, true, true, lower, false, {}}, m_apps[0], RunTab::Plan, true,
         false, id},
        {"no uuid", {"1", {}, true, true, "not-a-uuid", false, {}}, m_apps[0], RunTab::Plan, true,
         false, {}},
        {"watching", {"1", {}, true, false, {}, true, "3|us"}, m_apps[0], RunTab::Plan, false, true,
         {}},
    };
    for (const Case& c : cases) {
        // Each case needs its own model, because restore leaves a model that already shows an app
        // as it is.
        WindowModel model;
        c.stored.restore(model, m_apps);
        EXPECT_EQ(model.selectedApp(), c.app) << c.name;
        EXPECT_EQ(model.section(), c.section) << c.name;
        EXPECT_EQ(model.exploring(), c.exploring) << c.name;
        EXPECT_EQ(model.watching(), c.watching) << c.name;
        EXPECT_EQ(model.explorationID(), c.exploration) << c.name;
    }
}

// The window's views hear of the restored app once, with its section and modes already in
// place, so none makes a page for the Plan that the section then replaces.
TEST_F(WindowStateTest, RestoringTellsTheAppOnceWithItsSection) {
    WindowModel model;
    QList<RunTab> seen;
    // Reads the section at the moment of the notice: a section set after the app would be recorded
    // as Plan, and a second notice would lengthen the list.
    model.onChangeOf(WindowModel::SelectedApp, &model, [&] { seen.append(model.section()); });
    const WindowState stored{"2", "Keywords", false, false, {}, false, {}};
    stored.restore(model, m_apps);
    EXPECT_EQ(seen, QList<RunTab>{RunTab::Keywords});
}

TEST_F(WindowStateTest, WithoutAppsTheOtherValuesAreStillRestored) {
    WindowModel model;
    WindowState stored;
    stored.inspector = false;
    stored.watching = true;
    stored.watched = QStringLiteral("5|gb");
    // The empty list leaves no app to fall back to, so the selection stays null while the
    // inspector and the watched id are still applied.
    stored.restore(model, {});
    EXPECT_EQ(model.selectedApp(), nullptr);
    EXPECT_FALSE(model.showInspector());
    EXPECT_TRUE(model.watching());
    EXPECT_EQ(model.watchID(), QStringLiteral("5|gb"));
}

TEST_F(WindowStateTest, AWindowShowingAnAppKeepsItsValues) {
    WindowModel model;
    model.open(m_apps[1]);
    WindowState stored;
    stored.selectedApp = QStringLiteral("1");
    stored.inspector = false;
    // Neither the stored app "1" nor the hidden inspector may replace what the window already
    // shows.
    stored.restore(model, m_apps);
    EXPECT_EQ(model.selectedApp(), m_apps[1]);
    EXPECT_TRUE(model.showInspector());
}

TEST_F(WindowStateTest, ChangesAreWrittenAndSurviveAReload) {
    const QString prefix = QStringLiteral("window/0");
    {
        WindowModel model;
        // Attached before the restore, so that the app chosen by the restore is itself seen as a
        // change and stored.
        WindowStateSaver saver(model, m_defaults, prefix);
        WindowState::load(m_defaults, prefix).restore(model, m_apps);
        // The restore's own choice is written back.
        EXPECT_EQ(m_defaults.string(prefix + "/selectedApp"), QStringLiteral("1"));
        EXPECT_FALSE(m_defaults.contains(prefix + "/section"));
        model.open(m_apps[1]);
        model.show(RunTab::Competitors);
        const QUuid id = QUuid::createUuid();
        model.openExploration(id);
        EXPECT_EQ(m_defaults.string(prefix + "/exploration"),
                  id.toString(QUuid::WithoutBraces).toUpper());
        // Leaves the window exploring but without an id, so the key goes away while the reload
        // below still finds exploring on.
        model.newExploration();
        EXPECT_FALSE(m_defaults.contains(prefix + "/exploration"));
        model.setShowInspector(false);
    }
    // Puts the values into the file, since the second UserDefaults reads from the path and shares
    // nothing with the first.
    m_defaults.sync();
    UserDefaults reread(m_defaults.filePath());
    WindowModel model;
    WindowState::load(reread, prefix).restore(model, m_apps);
    EXPECT_EQ(model.selectedApp(), m_apps[1]);
    EXPECT_EQ(model.section(), RunTab::Competitors);
    EXPECT_TRUE(model.exploring());
    EXPECT_FALSE(model.showInspector());
}

} // namespace
