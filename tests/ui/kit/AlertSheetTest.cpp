/*
 * Drives AlertSheet by keyboard and checks which button answers. A table of cases opens a fresh
 * confirmation for each key and compares the default button, the result code and what a finished
 * handler reads. A second test builds a sheet by hand with two plain actions, where Return must
 * leave it open.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "ui/kit/AlertSheet.h"
#include "ui/kit/PillButton.h"

namespace vantora {
namespace {

// A button without an accessible interface counts as not being the default.
bool saysDefault(QWidget* button) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
    return spoken != nullptr && spoken->state().defaultButton;
}

// The sheet is a dialog of push buttons: Return sent to the sheet itself (focus on none of its
// buttons) presses the default button, which a screen reader hears as the default; Escape
// cancels; whether a confirmation's action was chosen is read once the sheet has finished.
TEST(AlertSheetTest, ReturnPressesTheDefaultButtonAndEscapeCancels) {
    // With destructive set the default moves from the action to cancel: the third case sends
    // Return and expects Rejected, with "finished" as the only entry told.
    struct Case {
        bool destructive;
        int key;
        int result;
        bool confirmed;
    } cases[] = {
        {false, Qt::Key_Return, QDialog::Accepted, true},
        {false, Qt::Key_Enter, QDialog::Accepted, true},
        {true, Qt::Key_Return, QDialog::Rejected, false},
        {false, Qt::Key_Escape, QDialog::Rejected, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.show();
        QPointer<AlertSheet> sheet = AlertSheet::confirmation(
            QStringLiteral("Remove?"), QString(), QStringLiteral("Remove"), c.destructive, &window);
        sheet->open();
        ASSERT_EQ(sheet->buttons().size(), 2);
        PillButton* cancel = sheet->buttons().first();
        PillButton* action = sheet->buttons().last();
        EXPECT_EQ(saysDefault(action), !c.destructive);
        EXPECT_EQ(saysDefault(cancel), c.destructive);
        QList<QString> told;
        // The choice is read inside the handler, which shows that confirmed() already holds its
        // answer when finished is emitted.
        QObject::connect(sheet, &QDialog::finished, &window, [&told, sheet] {
            told.append(QStringLiteral("finished"));
            if (sheet->confirmed()) {
                told.append(QStringLiteral("confirmed"));
            }
        });
        QSignalSpy finished(sheet.data(), &QDialog::finished);
        // Focus goes to the sheet itself, so the key is not simply taken by a button that had
        // focus.
        sheet->setFocus();
        QTest::keyClick(sheet.data(), static_cast<Qt::Key>(c.key));
        // An assertion, since the next line takes the first emission and there must be one.
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().first().toInt(), c.result);
        EXPECT_EQ(told, c.confirmed ? QList<QString>({"finished", "confirmed"})
                                    : QList<QString>({"finished"}));
    }
}

TEST(AlertSheetTest, WithoutADefaultButtonReturnPressesNothing) {
    QWidget window;
    window.show();
    auto* sheet = new AlertSheet(QStringLiteral("Choose"), QString(), &window);
    PillButton* first = sheet->addButton(QStringLiteral("One"), AlertSheet::Role::action);
    PillButton* second = sheet->addButton(QStringLiteral("Two"), AlertSheet::Role::action);
    sheet->open();
    EXPECT_FALSE(saysDefault(first));
    EXPECT_FALSE(saysDefault(second));
    QSignalSpy finished(sheet, &QDialog::finished);
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    // Return left the sheet open, so the test closes it itself.
    sheet->reject();
}

} // namespace
} // namespace vantora
