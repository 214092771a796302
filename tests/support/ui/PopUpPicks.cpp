/*
 * Drives a pop-up button's menu by key presses alone, waiting until the menu is visible before
 * moving in it.
 */
#include "support/ui/PopUpPicks.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

#include "support/WaitUntil.h"
#include "ui/kit/PopUpButton.h"

namespace vantora::test {

bool pickByKeyboard(PopUpButton& button, Qt::Key opener, int steps) {
    button.setFocus();
    QTest::keyClick(&button, opener);
    // The guarded pointer turns null if the menu is deleted during the wait, which then counts as
    // not shown.
    const QPointer<QMenu> menu = button.menu();
    if (menu.isNull() || !waitUntil([menu] { return menu && menu->isVisible(); })) {
        return false;
    }
    for (int step = 0; step < steps; ++step) {
        QTest::keyClick(menu, Qt::Key_Down);
    }
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
}

} // namespace vantora::test
