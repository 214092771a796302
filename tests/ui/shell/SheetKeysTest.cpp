#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/TrackedApp.h"
#include "support/WaitUntil.h"
#include "ui/kit/AlertSheet.h"
#include "ui/shell/MainWindow.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

// The followed searches' table of the window's Rankings page.
QTableView* followedTable(MainWindow& window) {
    for (auto* table : window.findChildren<QTableView*>()) {
        if (table->accessibleName() == QStringLiteral("Followed searches") && table->isVisible()) {
            return table;
        }
    }
    return nullptr;
}

bool removalAsked(const MainWindow& window) {
    for (const AlertSheet* alert : window.findChildren<AlertSheet*>()) {
        if (alert->isVisible() && alert->title().startsWith(QStringLiteral("Remove"))) {
            return true;
        }
    }
    return false;
}

// With Add Searches open over Rankings, a click on the window's menu bar (which the sheet
// blocks) makes the window system activate the covered window. No key may then reach the page
// behind: Delete asks to remove nothing, and Escape still closes the sheet.
TEST(SheetKeysTest, AClickOnTheCoveredMenuBarLeavesTheKeysWithTheSheet) {
    test::ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    app->followSearches({QStringLiteral("sleep tracker"), QStringLiteral("white noise")},
                        QStringLiteral("us"));
    MainWindow window(*fixture.services);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WindowModel& model = window.session().model();
    model.open(app);
    model.show(RunTab::Rankings);
    QTableView* table = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (table = followedTable(window)) != nullptr; }));
    ASSERT_TRUE(test::waitUntil([&] { return table->model()->rowCount() == 2; }));
    // The user picked both rows (one alone would open its glance), so the table holds the focus
    // and a selection.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table->setFocus();
    table->selectAll();
    ASSERT_TRUE(test::waitUntil([&] {
        return QGuiApplication::focusWindow() == window.windowHandle() && table->hasFocus();
    }));

    model.setShowAddSearches(true);
    QDialog* sheet = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return sheet && sheet->isVisible() && QGuiApplication::focusWindow() == sheet->windowHandle();
    }));

    // The click on a menu's title: Qt keeps it from the blocked bar, and the window manager
    // activates the window it landed on.
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(24, bar->height() / 2));
    window.activateWindow();
    for (int turn = 0; turn < 10; ++turn) {
        QApplication::processEvents();
    }

    // Keys go where the window system sends them: to the active window, and to the covered one.
    for (QWindow* target : {QGuiApplication::focusWindow(), window.windowHandle()}) {
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClick(target, Qt::Key_Backspace);
        for (int turn = 0; turn < 5; ++turn) {
            QApplication::processEvents();
        }
        EXPECT_FALSE(removalAsked(window)) << "a key reached the table behind the sheet";
    }
    EXPECT_EQ(app->rankings().value(QStringLiteral("us")).entries.size(), 2);
    EXPECT_TRUE(test::waitUntil([&] { return QGuiApplication::focusWindow() == sheet->windowHandle(); }))
        << "the covered window kept the activation";

    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return !model.showAddSearches(); }))
        << "Escape did not reach the sheet";
}

} // namespace
} // namespace vantora
