/*
 * Drives the app switcher, the Explore switcher and the app menu as widgets over a fixture's
 * services, and reads the outcome from the WindowModel they share. A switcher is first given its
 * items, then openList builds a list that takes the keys; Return writes the choice to the model,
 * and the button's name follows it. Removal is only requested: the app becomes the model's pending
 * removal. The tests also check what the accessibility interface tells and that names from outside
 * are shown literally.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>

#include "app/WindowModel.h"
#include "model/Exploration.h"
#include "ui/shell/AppMenu.h"
#include "ui/shell/AppSwitcher.h"
#include "ui/shell/ExploreSwitcher.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/kit/SwitcherButton.h"
#include "ui/shell/SwitcherList.h"
#include "ui/shell/SwitcherRow.h"
#include "support/ui/ShownText.h"
#include "support/ui/WidgetShots.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

// Sends the press straight to the widget, so the test needs no keyboard focus, and the key has
// been handled by the time this returns. The result is the event's accepted flag: false means the
// key was let through.
bool pressKey(QWidget* widget, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

TEST(SwitchersTest, TheAppListIsDrivenByTheKeyboard) {
    ShellFixture fixture;
    const auto first = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    const auto second = fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    const auto third = fixture.addApp(QStringLiteral("3"), QStringLiteral("Orbit"), 9);
    WindowModel model;
    // App 2 is opened before the switcher is made, so that the button has a name to show and the
    // list a current row to start from. The walk below relies on the rows running 1, 2, 3.
    model.open(second);
    AppSwitcher switcher({*fixture.services, model, ScreenFactory::parts()});
    switcher.setApps(fixture.services->trackedApps());
    switcher.show();
    EXPECT_EQ(switcher.button()->name(), QStringLiteral("Tally"));
    EXPECT_EQ(switcher.button()->accessibleName(), QStringLiteral("App: Tally"));

    switcher.openList();
    SwitcherList* list = switcher.list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->highlighted(), QStringLiteral("2"));
    test::saveShots(*list, QStringLiteral("shell-app-list"));
    // The current app's row is told as the selected one, the others as selectable.
    const QList<SwitcherRow*> rows = list->findChildren<SwitcherRow*>();
    ASSERT_EQ(rows.size(), 3);
    for (SwitcherRow* row : rows) {
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::Button);
        EXPECT_TRUE(told->state().selectable);
        EXPECT_EQ(told->state().selected, row->text() == QStringLiteral("Tally"))
            << row->text().toStdString();
    }
    // From app 2 the first Down reaches app 3, the last row, and the second must stay there
    // instead of wrapping round.
    pressKey(list, Qt::Key_Down);
    pressKey(list, Qt::Key_Down);
    EXPECT_EQ(list->highlighted(), QStringLiteral("3"));
    // Two presses go from app 3 to app 1; the other two show that the highlight stays on the first
    // row.
    for (int step = 0; step < 4; ++step) {
        pressKey(list, Qt::Key_Up);
    }
    EXPECT_EQ(list->highlighted(), QStringLiteral("1"));
    // Return opens the highlighted app and hides the list at once, so both are checked before
    // pending events run.
    EXPECT_TRUE(pressKey(list, Qt::Key_Return));
    EXPECT_EQ(model.selectedApp(), first);
    EXPECT_FALSE(list->isVisible());

    // Delete asks the window to remove the highlighted app, and closes the list.
    QCoreApplication::processEvents();
    switcher.openList();
    EXPECT_TRUE(pressKey(switcher.list(), Qt::Key_Delete));
    // The reopened list starts on the app just opened, app 1, which is why Delete asks for that
    // one without an arrow being pressed.
    EXPECT_EQ(model.pendingRemoval(), first);
    EXPECT_EQ(third->appId(), QStringLiteral("3"));
}

TEST(SwitchersTest, TheAppMenuOffersConnectOnlyForConnectedAppsAndCopiesALink) {
    ShellFixture fixture;
    // The name tests two things in the remove item: the part from the colon on is dropped, and "&"
    // is doubled, since a single one in a menu text marks a shortcut letter.
    const auto app = fixture.addApp(QStringLiteral("42"), QStringLiteral("Tom & Jerry: Chase"));
    WindowModel model;
    // The menu has no parent, so the test owns it and deletes it itself.
    AppMenu* menu = new AppMenu(ScreenContext{*fixture.services, model, ScreenFactory::parts()},
                                QStringLiteral("42"), nullptr);
    QSignalSpy dismissed(menu, &AppMenu::dismissRequested);
    QStringList titles;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            titles.append(action->text());
        }
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Get Info"), QStringLiteral("Find Keywords…"),
                                   QStringLiteral("Open in App Store"),
                                   QStringLiteral("Copy App Store Link"),
                                   QStringLiteral("Remove “Tom && Jerry”…")}));
    // This index counts the separators that the list of titles leaves out: copying is the fourth
    // title but the fifth action, so one separator stands before it.
    menu->actions().at(4)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://apps.apple.com/app/id42"));
    // Copying a link does not ask for the list behind the menu to be dismissed; choosing removal
    // does, exactly once.
    EXPECT_TRUE(dismissed.isEmpty());
    menu->actions().last()->trigger();
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(model.pendingRemoval(), app);
    delete menu;

    app->setAscConnected(true);
    // A new menu is built after the flag changes, so the check does not depend on an existing menu
    // adding the item later.
    menu = new AppMenu(ScreenContext{*fixture.services, model, ScreenFactory::parts()},
                       QStringLiteral("42"), nullptr);
    bool offersConnect = false;
    for (QAction* action : menu->actions()) {
        offersConnect = offersConnect || action->text() == QStringLiteral("Open in App Store Connect");
    }
    EXPECT_TRUE(offersConnect);
    delete menu;

    // Either name shows its "&" as written in the remove item.
    const QStringList names{QStringLiteral("Tom & Jerry"), QStringLiteral("R&D Tools")};
    // The two names differ in the spaces round "&": in "R&D" a single one would be taken as
    // marking the D. The comparison is with the title as shown, because the raw text holds the
    // doubled form.
    for (const QString& name : names) {
        const QString id = QString::number(70 + names.indexOf(name));
        fixture.addApp(id, name);
        AppMenu named(ScreenContext{*fixture.services, model, ScreenFactory::parts()}, id,
                      nullptr);
        EXPECT_EQ(test::shownTitle(named.actions().last()->text()),
                  QStringLiteral("Remove “") + name + QStringLiteral("”…"));
    }
}

TEST(SwitchersTest, TheExploreListHighlightsTheNewestWhenNoneIsChosen) {
    ShellFixture fixture;
    WindowModel model;
    ExploreSwitcher switcher({*fixture.services, model, ScreenFactory::parts()});
    switcher.show();
    EXPECT_EQ(switcher.button()->name(), QStringLiteral("Explore a niche"));
    switcher.openList();
    // An empty list consumes the arrows but lets Delete pass.
    EXPECT_TRUE(pressKey(switcher.list(), Qt::Key_Down));
    EXPECT_FALSE(pressKey(switcher.list(), Qt::Key_Delete));
    // The empty list is closed and pending events run before the switcher is filled and opened
    // again.
    switcher.list()->close();
    QCoreApplication::processEvents();

    const auto older = fixture.addExploration(QStringLiteral("Sleep sounds"), QStringLiteral("us"));
    const auto newer = fixture.addExploration(QStringLiteral("Habit trackers"), QStringLiteral("de"));
    // The dates are set two days apart because both explorations were just created, which leaves
    // no clear gap between newest and older.
    older->setCreatedAt(newer->createdAt().addDays(-2));
    switcher.setExplorations({newer, older});
    EXPECT_EQ(switcher.button()->name(), QStringLiteral("Choose an exploration"));
    switcher.openList();
    // Rows are keyed by the exploration's id written without braces, so a comparison with the
    // default form of the UUID would fail.
    EXPECT_EQ(switcher.list()->highlighted(), newer->id().toString(QUuid::WithoutBraces));
    // The highlight is only where the keys start. With no exploration chosen, no row may be told
    // as selected, not even the highlighted one.
    for (SwitcherRow* row : switcher.list()->findChildren<SwitcherRow*>()) {
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(row)->state().selected)
            << "no exploration is chosen";
    }
    test::saveShots(*switcher.list(), QStringLiteral("shell-explore-list"));
    // The highlight starts on the newest, the first row, so one Down reaches the older exploration
    // and Return chooses it.
    pressKey(switcher.list(), Qt::Key_Down);
    pressKey(switcher.list(), Qt::Key_Return);
    EXPECT_EQ(model.explorationID(), older->id());
    EXPECT_TRUE(model.exploring());
    EXPECT_EQ(switcher.button()->name(), QStringLiteral("Sleep sounds"));
    EXPECT_FALSE(switcher.button()->isPlaceholder());
}

// App and exploration names come from outside: one that looks like markup, or holds an
// ampersand or quotes, is shown as written on the switchers' buttons and rows.
TEST(SwitchersTest, NamesAreShownAsWritten) {
    // The first name would lose its tags if it were taken for rich text. The second has no tags,
    // so it tests the ampersand and quotes by themselves.
    for (const QString& name : {QStringLiteral("<b>Zorbly</b> & \"Co\""),
                                QStringLiteral("Zorbly & \"Co\"")}) {
        SCOPED_TRACE(name.toStdString());
        // A fresh fixture for each name lets both rounds use the same app ids.
        ShellFixture fixture;
        const auto app = fixture.addApp(QStringLiteral("1"), name);
        fixture.addApp(QStringLiteral("2"), QStringLiteral("Other"), 5);
        WindowModel model;
        model.open(app);
        AppSwitcher apps({*fixture.services, model, ScreenFactory::parts()});
        apps.setApps(fixture.services->trackedApps());
        apps.show();
        apps.openList();
        ASSERT_TRUE(apps.list());
        EXPECT_TRUE(test::shownToolTip(apps.button()->toolTip()).contains(name))
            << apps.button()->toolTip().toStdString();
        // The helper returns a description of what is shown wrongly, so an empty string is a pass
        // and a failure prints the reason.
        EXPECT_EQ(test::markupNotShownAsWritten(apps, name, "Zorbly"), "");
        EXPECT_EQ(test::markupNotShownAsWritten(*apps.list(), name, "Zorbly"), "");
        apps.list()->close();

        ExploreSwitcher explore({*fixture.services, model, ScreenFactory::parts()});
        // The button carries the name only once the exploration is chosen, so the list is checked
        // first; Return then picks its single row, and the tooltip and button are checked after
        // that.
        explore.setExplorations({fixture.addExploration(name, QStringLiteral("us"))});
        explore.show();
        explore.openList();
        EXPECT_EQ(test::markupNotShownAsWritten(*explore.list(), name, "Zorbly"), "");
        pressKey(explore.list(), Qt::Key_Return);
        EXPECT_TRUE(test::shownToolTip(explore.button()->toolTip()).contains(name))
            << explore.button()->toolTip().toStdString();
        EXPECT_EQ(test::markupNotShownAsWritten(explore, name, "Zorbly"), "");
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace vantora
