/*
 * Opens the add-app sheet and checks what a user meets there: which path and fields show, where
 * the focus goes, what Return does and how a lookup's result or error is laid out. A test reaches
 * the state it wants through the sheet's Initial values and its request, which the widgets follow,
 * then reads the link path, the connect path or the main button. Found rows and the error line may
 * show a turn or more after the request has them, so they are waited for before a picture is
 * taken.
 */
#include <QKeyEvent>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "AppPageFixture.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/FakeAnswer.h"
#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/apppage/AddAppConnectPath.h"
#include "ui/apppage/AddAppLinkPath.h"
#include "ui/apppage/AddAppSheet.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/kit/FactRows.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"

namespace vantora::test {
namespace {

class AddAppSheetTest : public AppPageFixture {
protected:
    // The round badges beside the paths' sentences decorate them and say nothing themselves.
    static void expectBadgePassedOver(QWidget* path) {
        // Accessible state alone is checked: the badge may well be drawn, yet with no role, marked
        // invisible and without children it gives a screen reader nothing to read.
        QWidget* badge = test::child<QWidget>(path, QStringLiteral("badge"));
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(badge);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::NoRole);
        EXPECT_TRUE(told->state().invisible);
        EXPECT_EQ(told->childCount(), 0);
    }
    // Returns a borrowed pointer; the vector owns the sheet until the test ends. With
    // delete-on-close off, a sheet that has closed can still be asked whether it is visible, and
    // is not deleted a second time.
    AddAppSheet* makeSheet(AddAppSheet::Initial initial) {
        auto* sheet = new AddAppSheet(*services, window, std::move(initial));
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        sheets.emplace_back(sheet);
        return sheet;
    }
    // Sends the press alone, to the target whatever has the focus. Where the target ignores it, Qt
    // passes the key on to its parents, so a Return in a field could reach the sheet's main
    // button.
    static void pressReturn(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
    }
    std::vector<std::unique_ptr<AddAppSheet>> sheets;
};

TEST_F(AddAppSheetTest, ReturnInTheLinkFieldLooksUpAndNeverAdds) {
    answerLookups();
    AddAppSheet* sheet = makeSheet({});
    sheet->show();
    EXPECT_TRUE(test::child<AddAppConnectPath>(sheet, QStringLiteral("connectPath"))->isHidden());
    AddAppLinkPath* path = sheet->findChild<AddAppLinkPath*>(QStringLiteral("linkPath"));
    EXPECT_FALSE(path->lookUpButton()->isEnabled());
    EXPECT_FALSE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());
    EXPECT_TRUE(path->linkLabelTrailing().isEmpty());

    sheet->request().setLink(QStringLiteral("31"));
    pressReturn(path->linkField()->editor());
    EXPECT_FALSE(path->lookUpButton()->isEnabled());
    EXPECT_FALSE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());
    // After the lookup the main button is enabled, but the sheet is open and the store empty: the
    // Return that started the lookup did not press the button too.
    ASSERT_TRUE(waitFor([&] { return !sheet->request().isLooking(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(services->store().mainContext().fetch<TrackedApp>().isEmpty());
    EXPECT_TRUE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());
    EXPECT_FALSE(path->found()->isHidden());
    EXPECT_FALSE(path->form()->isHidden());

    // Return elsewhere in the sheet presses the enabled main button.
    sheet->request().setOneLiner(QStringLiteral("Counts habits."));
    pressReturn(sheet);
    ASSERT_EQ(services->store().mainContext().fetch<TrackedApp>().size(), 1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(window.showAddApp());
}

// A sheet opens with the typing in its first field: the link field, not the segmented control
// above it; and Tab goes on from there to the controls below.
TEST_F(AddAppSheetTest, TheLinkFieldHasTheFocusWhenTheSheetOpens) {
    AddAppSheet* sheet = makeSheet({});
    sheet->show();
    QWidget* link =
        test::child<AddAppLinkPath>(sheet, QStringLiteral("linkPath"))->linkField()->editor();
    // QWidget::focusWidget() remembers the focus inside the sheet even while its window is not
    // active, so no activation is needed here, unlike in the next test.
    EXPECT_EQ(sheet->focusWidget(), link);
    EXPECT_FALSE(test::child<GlassSegmented>(sheet, QStringLiteral("pathControl"))->hasFocus());
    // The focus chain is a ring, so the walk ends at link again at the latest. Widgets hidden in
    // the sheet and those that Tab skips are passed over.
    QWidget* next = link->nextInFocusChain();
    while (next != link && !(next->isVisibleTo(sheet) && next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    EXPECT_NE(next, static_cast<QWidget*>(
                        sheet->findChild<GlassSegmented*>(QStringLiteral("pathControl"))));
}

// Switched to the link by a click, the sheet puts the typing in the link field: keys left on
// the switch would be lost.
TEST_F(AddAppSheetTest, SwitchingToTheLinkMovesTheTypingToTheLinkField) {
    AddAppSheet* sheet = makeSheet({std::nullopt, AddAppSource::Connect, false});
    sheet->show();
    // Key focus belongs to the active window; without activation QApplication::focusWidget() could
    // be null and the keys would have nowhere to go.
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const QList<QAbstractButton*> segments =
        test::child<GlassSegmented>(sheet, QStringLiteral("pathControl"))->segmentButtons();
    ASSERT_EQ(segments.size(), 2);
    // Segment 1 is the link and segment 0 the connection.
    QTest::mouseClick(segments[1], Qt::LeftButton);
    ASSERT_EQ(sheet->request().source(), AddAppSource::Link);
    AddAppLinkPath* path = test::child<AddAppLinkPath>(sheet, QStringLiteral("linkPath"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Typed into whatever holds the focus, not into the link field by name: had the switch kept
    // it, the request's link would stay empty.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31"));
    EXPECT_EQ(sheet->request().link(), QStringLiteral("31"));
    EXPECT_EQ(QApplication::focusWidget(), path->linkField()->editor());
}

// A lookup's error quotes what was typed; a long paste without a space stays inside the sheet
// in a few lines ending in "…", whole in the tooltip.
TEST_F(AddAppSheetTest, ALongInputInTheErrorStaysInsideTheSheet) {
    AddAppSheet* sheet = makeSheet({std::nullopt, AddAppSource::Link, false});
    sheet->show();
    // The 3000 x's have no space among them, so wrapping between words alone would draw them as
    // one line far wider than the sheet.
    const QString pasted = QStringLiteral("https://example.test/") + QString(3000, u'x');
    sheet->request().setLink(pasted);
    // No id can be read from it, so the lookup fails within the call and the error is there at
    // once.
    sheet->request().lookUp();
    ASSERT_TRUE(sheet->request().error());
    StatusLine* line = nullptr;
    ASSERT_TRUE(waitFor([&] {
        line = sheet->findChild<StatusLine*>();
        return line != nullptr && line->isVisible();
    }));
    QCoreApplication::processEvents();
    // The line keeps the whole error; the label inside it holds the shortened text that is drawn.
    EXPECT_EQ(line->text(), *sheet->request().error());
    // Brought into the sheet's coordinates, since the line's position is relative to its parent.
    // Its last pixel may lie no further right than the sheet's width less 20.
    const QRect inSheet(line->mapTo(sheet, QPoint(0, 0)), line->size());
    EXPECT_LE(inSheet.right(), sheet->width() - 20);
    const QLabel* label = line->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().endsWith(u'…')) << label->text().left(200).toStdString();
    const QRect drawn = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                          Qt::TextWordWrap, label->text());
    EXPECT_LE(drawn.width(), label->width());
    const int oneLine = label->fontMetrics()
                            .boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("x"))
                            .height();
    EXPECT_LE(drawn.height(), 3 * oneLine);
    EXPECT_TRUE(label->toolTip().contains(pasted.left(400)));
    saveShots(*sheet, QStringLiteral("apppage-add-long-error"));
}

TEST_F(AddAppSheetTest, ACompetitorIsWatchedWithANoticeNamingTheStorefront) {
    // The name carries characters that a Qt label on automatic format could take for rich text;
    // the saved picture shows how they are drawn.
    store.answer("GET", QStringLiteral("/lookup"),
                 FakeAnswer::json(200, lookupBody(12, QStringLiteral("Rival <b>Pro</b>"),
                                                  QStringLiteral("Rival & Co"),
                                                  {QStringLiteral("Health"),
                                                   QStringLiteral("Lifestyle")})));
    // Initial holds the link, the path to open and whether the app is to be watched. With no path
    // named, a given link opens the link path.
    AddAppSheet* sheet = makeSheet({QStringLiteral("12"), std::nullopt, true});
    sheet->show();
    EXPECT_EQ(test::child<AddAppLinkPath>(sheet, QStringLiteral("linkPath"))->linkLabelTrailing(),
              QStringLiteral("From the link you dropped"));
    ASSERT_TRUE(waitFor([&] { return !sheet->request().isLooking(); }));
    EXPECT_EQ(sheet->mainTitle(), QStringLiteral("Watch"));
    EXPECT_TRUE(test::child<AddAppLinkPath>(sheet, QStringLiteral("linkPath"))->form()->isHidden());
    EXPECT_EQ(test::child<AddAppLinkPath>(sheet, QStringLiteral("linkPath"))->watchNoticeText(),
              AddAppLinkPath::watchNoticeFor(QStringLiteral("us"), false));
    EXPECT_TRUE(sheet->findChild<AddAppLinkPath*>(QStringLiteral("linkPath"))
                    ->watchNoticeText()
                    .endsWith(QStringLiteral(
                        "in the United States, and where it ranks for the searches you track.")));
    // The notice has to follow a storefront changed after the lookup, and without a turn of the
    // event loop.
    sheet->request().setStorefront(QStringLiteral("gb"));
    EXPECT_TRUE(sheet->findChild<AddAppLinkPath*>(QStringLiteral("linkPath"))
                    ->watchNoticeText()
                    .contains(QStringLiteral("the United Kingdom")));
    expectBadgePassedOver(test::child<AddAppLinkPath>(sheet, QStringLiteral("linkPath")));
    // The picture waits for the found app's rows, which show a turn after they are laid in.
    ASSERT_TRUE(waitFor([&] {
        const auto* facts = sheet->findChild<FactRows*>();
        return facts != nullptr && facts->isVisible();
    }));
    saveShots(*sheet, QStringLiteral("apppage-add-watch"));
    EXPECT_EQ(AddAppLinkPath::watchNoticeFor(QStringLiteral("us"), true),
              QStringLiteral("You already watch it in the United States."));
}

TEST_F(AddAppSheetTest, WithoutAConnectionTheConnectPathOffersTheLinkInstead) {
    // Nothing here connects a session, so the prompt stands where the list of apps would.
    AddAppSheet* sheet = makeSheet({std::nullopt, AddAppSource::Connect, false});
    sheet->show();
    AddAppConnectPath* path = sheet->findChild<AddAppConnectPath*>(QStringLiteral("connectPath"));
    EXPECT_FALSE(path->prompt()->isHidden());
    EXPECT_TRUE(path->list()->isHidden());
    EXPECT_FALSE(test::child<PillButton>(sheet, QStringLiteral("mainButton"))->isEnabled());
    expectBadgePassedOver(path);
    saveShots(*sheet, QStringLiteral("apppage-add-connect-prompt"));
    test::child<QAbstractButton>(path, QStringLiteral("linkInstead"))->click();
    EXPECT_EQ(sheet->request().source(), AddAppSource::Link);
    EXPECT_FALSE(test::child<AddAppLinkPath>(sheet, QStringLiteral("linkPath"))->isHidden());
}

// Connecting in Settings lets the sheet stop blocking its window; it stays where it stood,
// though it has grown or shrunk since it was first placed over the window.
TEST_F(AddAppSheetTest, TheSheetStaysInPlaceWhenItStopsBlockingTheWindow) {
    QWidget host;
    host.resize(1360, 860);
    host.show();
    // Given host as its parent, the sheet is deleted with it, and so is not put in sheets as well.
    auto* sheet = new AddAppSheet(*services, window, {}, &host);
    QSignalSpy settingsOpened(sheet, &AddAppSheet::openSettingsRequested);
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    sheet->show();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    const int placedHeight = sheet->height();
    const QList<QAbstractButton*> segments =
        test::child<GlassSegmented>(sheet, QStringLiteral("pathControl"))->segmentButtons();
    ASSERT_EQ(segments.size(), 2);
    QTest::mouseClick(segments[0], Qt::LeftButton);
    AddAppConnectPath* path = sheet->findChild<AddAppConnectPath*>(QStringLiteral("connectPath"));
    ASSERT_FALSE(path->isHidden());
    // The connect path needs another height, and the sheet may resize a little after the click.
    // The position is noted once it has: placing the sheet anew by its changed height would then
    // move it and be caught.
    ASSERT_TRUE(waitFor([&] { return sheet->height() != placedHeight; }));
    const QPoint placed = sheet->pos();

    // Qt applies a new modality to a window when it is next shown, so leaving window-modal takes a
    // hide and a show, and showing is when a dialog gets placed.
    QTest::mouseClick(path->findChild<PillButton*>(QStringLiteral("connectButton")),
                      Qt::LeftButton);
    EXPECT_EQ(settingsOpened.count(), 1);
    EXPECT_EQ(sheet->windowModality(), Qt::NonModal);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->pos(), placed);
}

TEST_F(AddAppSheetTest, TheLinkPathShowsWhatTheLookupFound) {
    store.answer("GET", QStringLiteral("/lookup"),
                 FakeAnswer::json(200, lookupBody(44, QStringLiteral("Tally: Habit Tracker"),
                                                  QStringLiteral("Lumen Labs"),
                                                  {QStringLiteral("Health & Fitness"),
                                                   QStringLiteral("Productivity")})));
    // The de in the link, not the default storefront, has to reach the picker.
    AddAppSheet* sheet = makeSheet({QStringLiteral("https://apps.apple.com/de/app/t/id44"),
                                    std::nullopt, false});
    sheet->show();
    ASSERT_TRUE(waitFor([&] { return !sheet->request().isLooking(); }));
    // The found app's rows are shown a turn after they are laid in, as Qt shows a child added
    // to a shown widget; the picture is of what the user then sees.
    ASSERT_TRUE(waitFor([&] {
        const auto* facts = sheet->findChild<FactRows*>();
        return facts != nullptr && facts->isVisible();
    }));
    EXPECT_EQ(sheet->findChild<AddAppLinkPath*>(QStringLiteral("linkPath"))
                  ->storefrontPicker()
                  ->selection(),
              QStringLiteral("de"));
    // Finding the app moves the focus on to the sentence field. Either the field's own answer or
    // the application's focus widget will do as proof.
    EXPECT_TRUE(sheet->findChild<AddAppLinkPath*>(QStringLiteral("linkPath"))
                    ->oneLinerField()
                    ->editorHasFocus() ||
                QApplication::focusWidget() ==
                    sheet->findChild<AddAppLinkPath*>(QStringLiteral("linkPath"))
                        ->oneLinerField()
                        ->editor());
    saveShots(*sheet, QStringLiteral("apppage-add-link-found"));
}

} // namespace
} // namespace vantora::test
