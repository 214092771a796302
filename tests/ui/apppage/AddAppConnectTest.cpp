/*
 * Drives the add-app sheet along its connect path, with a connected session that offers three
 * apps. Each test opens a sheet, waits until the session's apps stand as three rows, picks one by
 * key, by click or straight on the request, and reads the outcome from the request. The rows
 * arrive some turns after show(), so rows() may be indexed once that wait has succeeded and not
 * before.
 */
#include <QAccessible>
#include <QKeyEvent>
#include <QTest>

#include "AppPageFixture.h"
#include "model/TrackedApp.h"
#include "reports/ASCSession.h"
#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/apppage/AddAppConnectPath.h"
#include "ui/apppage/AddAppConnectRow.h"
#include "ui/apppage/AddAppSheet.h"
#include "ui/kit/PillButton.h"

namespace vantora::test {
namespace {

class AddAppConnectTest : public AppPageFixture {
protected:
    // Given by id the apps come as 9, 10, 11; by name they read Harbor, Tally, Tidewell, so the
    // rows stand as 11, 10, 9. The reversal shows which order the list follows.
    AddAppConnectTest() {
        answerLookups();
        startConnected({{QStringLiteral("9"), QStringLiteral("Tidewell")},
                        {QStringLiteral("10"), QStringLiteral("Tally")},
                        {QStringLiteral("11"), QStringLiteral("Harbor")}});
    }
    // Goes straight to the target, whatever has the focus. QWidget's own handler ignores a key
    // press, so the check fails when no widget took the key.
    void pressKey(QWidget* target, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        EXPECT_TRUE(press.isAccepted());
    }
    // Destroyed before the base fixture's services and window, which the sheet was built on.
    std::unique_ptr<AddAppSheet> sheet;
};

TEST_F(AddAppConnectTest, TheAccountsAppsArePickedWithTheArrowKeysAndMarkedWhenTracked) {
    addTrackedApp(QStringLiteral("10"), QStringLiteral("us"));
    sheet = std::make_unique<AddAppSheet>(*services, window, AddAppSheet::Initial{});
    // The fixture's unique_ptr owns the sheet; deleting it on close as well would free it twice.
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    sheet->show();
    AddAppConnectPath* path = sheet->findChild<AddAppConnectPath*>(QStringLiteral("connectPath"));
    EXPECT_FALSE(path->isHidden());
    ASSERT_TRUE(waitFor([&] { return path->rows().size() == 3; }));
    EXPECT_TRUE(test::child<QWidget>(path, QStringLiteral("loading"))->isHidden());
    // The rows keep the session's order, which is by name.
    EXPECT_EQ(path->rows()[0]->detailText(), QStringLiteral("com.lumen.11 · en-US"));
    EXPECT_FALSE(path->rows()[0]->tracked());
    EXPECT_TRUE(path->rows()[1]->tracked());
    EXPECT_FALSE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());

    QWidget* list = path->findChild<QWidget*>(QStringLiteral("listArea"));
    // With nothing picked yet, Up lands on the first row, 11. Of the three Downs, two go to 10 and
    // 9 and the third stays on 9, since the list does not wrap round.
    pressKey(list, Qt::Key_Up);
    EXPECT_EQ(sheet->request().pickedASC(), QStringLiteral("11"));
    pressKey(list, Qt::Key_Down);
    pressKey(list, Qt::Key_Down);
    pressKey(list, Qt::Key_Down);
    EXPECT_EQ(sheet->request().pickedASC(), QStringLiteral("9"));
    EXPECT_TRUE(path->rows()[2]->picked());
    EXPECT_TRUE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());
    saveShots(*sheet, QStringLiteral("apppage-add-connect-list"));
}

TEST_F(AddAppConnectTest, AClickedRowIsPickedAndReadsAsTheSelectedButton) {
    sheet = std::make_unique<AddAppSheet>(*services, window, AddAppSheet::Initial{});
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    sheet->show();
    AddAppConnectPath* path = sheet->findChild<AddAppConnectPath*>(QStringLiteral("connectPath"));
    ASSERT_TRUE(waitFor([&] { return path->rows().size() == 3; }));
    // The click lands on the name, as a user's would; the row takes it whole.
    AddAppConnectRow* second = path->rows()[1];
    // childAt() gives null where no child covers the point, so the assert proves that the click
    // goes to a child and not to the row itself.
    QWidget* name = second->childAt(second->rect().center());
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    EXPECT_EQ(sheet->request().pickedASC(), QStringLiteral("10"));
    for (int i = 0; i < path->rows().size(); ++i) {
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(path->rows()[i]);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::Button) << i;
        EXPECT_EQ(told->state().selected, i == 1) << i;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(second)->text(QAccessible::Name),
              QStringLiteral("Tally"));
    EXPECT_EQ(second->focusPolicy(), Qt::NoFocus);
}

TEST_F(AddAppConnectTest, AFailedImportKeepsTheSheetOpenWithItsReason) {
    sheet = std::make_unique<AddAppSheet>(*services, window, AddAppSheet::Initial{});
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    sheet->show();
    ASSERT_TRUE(waitFor([&] {
        return test::child<AddAppConnectPath>(sheet, QStringLiteral("connectPath"))->rows().size() ==
               3;
    }));
    sheet->request().setPickedASC(QStringLiteral("9"));
    test::child<PillButton>(sheet, QStringLiteral("mainButton"))->click();
    // Read with no event loop turn since the click: the import has to announce itself and lock the
    // button within the click.
    EXPECT_EQ(sheet->progressText(), QStringLiteral("Reading the listing…"));
    EXPECT_FALSE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !sheet->request().importing(); }));
    EXPECT_TRUE(sheet->request().importError().has_value());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());
    EXPECT_TRUE(sheet->progressText().isEmpty());
}

} // namespace
} // namespace vantora::test
