/*
 * Puts the screenshots window and its tiles over a real viewer model and a loopback server, drives
 * them by keys, clicks and model calls, and checks what they show, what the model holds and what
 * assistive technology is told. Input reaches the model at once, but the widgets follow the model
 * on a later turn of the event loop, so the tests wait for a tile, label or alert before they read
 * it. The server answers for two of the iPhone images and not for the third, which gives both
 * outcomes of loading. Several tests also save pictures of the widgets along the way.
 */
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "CompetitorsFixture.h"

#include "support/FakeHttpServer.h"
#include "support/ui/WidgetShots.h"
#include "ui/competitors/ScreenshotTile.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/PillButton.h"

namespace vantora {
namespace {

bool waitFor(const std::function<bool()>& condition) {
    return test::CompetitorsFixture::waitUntil(condition);
}

// Makes a one-colour picture of 46 by 100 pixels, matching the 0.46 that the tiles in these tests
// are built with. The format is named in the save because a buffer has no file name to take it
// from.
QByteArray screenshotsPng(const QColor& colour) {
    QImage image(46, 100, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ScreenshotsWindowTest : public ::testing::Test {
protected:
    // The model gets no panels, so the tests here set a save error directly instead of running a
    // save.
    ScreenshotsWindowTest()
        : model(nullptr) {
        model.saver().http().allowPlainHttpToLoopbackFor(server.baseUrl());
        // The window asks for width 1290, not the 4000 of a saved file, so the answers are
        // registered under that size.
        server.answer("GET", "/a/1290x0w.png", test::FakeAnswer::text(200, screenshotsPng(QColor(80, 140, 220))));
        server.answer("GET", "/b/1290x0w.png", test::FakeAnswer::text(200, screenshotsPng(QColor(230, 120, 80))));
        // Markup in the name shows whether it is passed on as plain text: the title has to come
        // out with its tags.
        gallery.appName = QStringLiteral("Acme <b>Pro</b>");
        // The third address, under /c, has no answer on the server and is the one that fails to
        // load.
        gallery.iPhone = {server.url("/a/392x696bb.png").toString(), server.url("/b/392x696bb.png").toString(),
                          server.url("/c/392x696bb.png").toString()};
        gallery.iPad = {server.url("/d/1x1bb.png").toString()};
    }

    // Looks the label up on each call, so it also works after the window has replaced it. A
    // missing label gives an empty text, which keeps a wait going instead of crashing it.
    QString subtitle(ScreenshotsWindow& window) const {
        auto* label = window.findChild<KitLabel*>("subtitle");
        return label ? label->text() : QString();
    }

    test::FakeHttpServer server;
    // Outlives the windows, which are locals of the tests and refer to it.
    ScreenshotViewerModel model;
    ScreenshotViewerModel::Gallery gallery;
};

// The window shows the gallery under the app's name, reads as a window of its own to assistive
// technology, and steps by the arrow keys without wrapping.
TEST_F(ScreenshotsWindowTest, ShowsTheGalleryAndStepsWithoutWrapping) {
    ScreenshotsWindow window(model);
    window.resize(900, 600);
    window.show();
    EXPECT_TRUE(window.tiles().isEmpty());
    // Before any gallery: the kit's empty state, with its symbol, title and message.
    auto* empty = window.findChild<InspectorEmptyState*>(QStringLiteral("noScreenshots"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    QStringList emptyTexts;
    for (const KitLabel* label : empty->findChildren<KitLabel*>()) {
        emptyTexts.append(label->text());
    }
    EXPECT_TRUE(emptyTexts.contains(QStringLiteral("No Screenshots"))) << emptyTexts.join(u'|').toStdString();
    test::saveShots(window, QStringLiteral("competitors-screenshots-empty"));
    gallery.storeURL = QUrl(QStringLiteral("https://apps.example.test/app/id1"));
    // Position 2 is the last of three, so the step forward further down has nowhere to go.
    model.show(gallery, ScreenshotDevice::iPhone, 2);
    ASSERT_TRUE(waitFor([&] { return window.tiles().size() == 3; }));
    EXPECT_FALSE(empty->isVisible());
    QCoreApplication::processEvents();
    // Each toolbar button of the normal mode shows its symbol before its title.
    const struct {
        const char* title;
        const char* symbol;
    } buttons[] = {{"Previous", "chevron.left"},
                   {"Next", "chevron.right"},
                   {"Save All", "square.and.arrow.down"},
                   {"Open in App Store", "arrow.up.forward.app"}};
    for (const auto& b : buttons) {
        const PillButton* found = nullptr;
        for (const PillButton* button : window.findChildren<PillButton*>()) {
            // A button counts only if it would show in this window, so a hidden one with the same
            // title cannot pass the check.
            found = button->text() == QLatin1String(b.title) && button->isVisibleTo(&window) ? button : found;
        }
        ASSERT_NE(found, nullptr) << b.title;
        EXPECT_EQ(found->symbol(), QLatin1String(b.symbol)) << b.title;
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Acme <b>Pro</b>"));
    // Assistive technology lists it among the program's windows, under the app's name.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Window);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Acme <b>Pro</b>"));
    EXPECT_EQ(model.current(), gallery.iPhone.at(2));
    EXPECT_EQ(subtitle(window), QStringLiteral("3 screenshots"));
    // The tile loads a rewritten address: 392x696bb.png in the gallery becomes 1290x0w.png.
    EXPECT_EQ(window.tiles().first()->display()->path(), QStringLiteral("/a/1290x0w.png"));
    window.step(1);
    EXPECT_EQ(model.current(), gallery.iPhone.at(2));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&window, &left);
    EXPECT_EQ(model.current(), gallery.iPhone.at(1));
    // The strip glides to the screenshot over 0.3 s, easing out, and ends with it in the middle.
    ASSERT_TRUE(waitFor([&] { return window.stepMotion().state() == QAbstractAnimation::Running; }));
    EXPECT_EQ(window.stepMotion().duration(), 300);
    EXPECT_EQ(window.stepMotion().easingCurve().type(), QEasingCurve::OutCubic);
    ASSERT_TRUE(waitFor([&] { return window.stepMotion().state() == QAbstractAnimation::Stopped; }));
    const QScrollBar* bar = window.findChild<QScrollArea*>()->horizontalScrollBar();
    // The end value may lie outside what the bar can scroll to, near either end of the strip, so
    // it is clamped before the comparison. With a maximum of 400, an end value of 550 leaves the
    // bar at 400.
    EXPECT_EQ(bar->value(), qBound(bar->minimum(), window.stepMotion().endValue().toInt(), bar->maximum()));
    const ScreenshotTile* middle = window.tiles().at(1);
    // Half the viewport left of the tile's centre puts the tile in the middle: a centre at 1000 in
    // a viewport 900 wide gives 1000 - 450 = 550.
    EXPECT_EQ(window.stepMotion().endValue().toInt(),
              middle->geometry().center().x() - window.findChild<QScrollArea*>()->viewport()->width() / 2);
    // Waits until the three tiles have settled, so the saved picture does not depend on how fast
    // the answers came.
    ASSERT_TRUE(waitFor([&] { return window.tiles().at(0)->loaded() && window.tiles().at(1)->loaded() &&
                                     window.tiles().at(2)->failed(); }));
    test::saveShots(window, QStringLiteral("competitors-screenshots"));
}

// A tile turns a small spinner over its placeholder while the image loads and shows none once
// it arrived, and a mark in its place once loading failed; a picked tile eases its look in over 0.12 s; the badge casts a soft
// shadow; and assistive technology hears one element, a picture outside selection mode and a
// toggle inside it, that offers to save the image.
TEST_F(ScreenshotsWindowTest, ATileShowsItsLoadingEasesItsPickAndSpeaksAsOneElement) {
    // The first path is answered and the second is not, so the loop goes once through each
    // outcome.
    for (const char* path : {"/a/1290x0w.png", "/c/1290x0w.png"}) {
        SCOPED_TRACE(path);
        ScreenshotTile tile(model.saver(), QStringLiteral("x"), server.url(QLatin1String(path)), 200,
                            0.46, 16);
        tile.show();
        auto* spinner = tile.findChild<MiniSpinner*>();
        ASSERT_NE(spinner, nullptr);
        // Checked before the test waits for anything, while the image is still on its way.
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_TRUE(spinner->isTurning());
        EXPECT_TRUE(tile.rect().contains(spinner->geometry()));
        test::saveShots(tile, QStringLiteral("screenshot-tile-loading"));
        QSignalSpy settled(&tile, &ScreenshotTile::settled);
        ASSERT_TRUE(waitFor([&] { return !settled.isEmpty(); }));
        // Two flags that differ mean exactly one is set: a settled tile has either loaded or
        // failed.
        EXPECT_NE(tile.loaded(), tile.failed());
        EXPECT_FALSE(spinner->isVisible());
        if (tile.failed()) {
            // Where the spinner turned, a failed tile marks that nothing will come: a bare
            // placeholder would pass for one still loading.
            for (const bool dark : {false, true}) {
                // Drawn at scale 1, so the tile's own coordinates can be used as pixel positions
                // below.
                const QImage shown = test::renderWidget(tile, dark, 1);
                // A point away from the middle gives the placeholder's colour, against which the
                // mark is told apart.
                const QRgb fill = shown.pixel(20, 40);
                // Counts the pixels that differ within a square of 24 by 24 around the centre.
                // More than 40 of those 576 must belong to the mark, in the light and in the dark
                // look.
                int marked = 0;
                for (int y = tile.height() / 2 - 12; y < tile.height() / 2 + 12; ++y) {
                    for (int x = tile.width() / 2 - 12; x < tile.width() / 2 + 12; ++x) {
                        marked += shown.pixel(x, y) != fill ? 1 : 0;
                    }
                }
                EXPECT_GT(marked, 40) << (dark ? "dark" : "light");
            }
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&tile);
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Not loaded"));
            test::saveShots(tile, QStringLiteral("screenshot-tile-failed"));
        }
    }

    // Without an address no image can arrive and change the tile between the renders compared
    // below.
    ScreenshotTile tile(model.saver(), QStringLiteral("x"), std::nullopt, 200, 0.46, 16);
    // The tile is in no layout, so it has to be given its size before it is drawn.
    tile.resize(tile.sizeHint());
    // This separates the two uses of a tile: with it the tile is a picture that can be saved,
    // without it, as for onPage below, a button.
    tile.setOffersSave(true);
    QSignalSpy saves(&tile, &ScreenshotTile::saveRequested);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&tile);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Screenshot"));
    EXPECT_EQ(spoken->childCount(), 0);
    EXPECT_EQ(spoken->role(), QAccessible::Graphic);
    EXPECT_FALSE(spoken->state().checkable);
    ASSERT_NE(spoken->actionInterface(), nullptr);
    EXPECT_EQ(spoken->actionInterface()->actionNames(), QStringList{QStringLiteral("Save Screenshot")});
    spoken->actionInterface()->doAction(QStringLiteral("Save Screenshot"));
    EXPECT_EQ(saves.size(), 1);

    // Taken before selection mode puts the badge on, light first and dark second, the order in
    // which the loop below picks them.
    const QImage plain[] = {test::renderWidget(tile, false, 2), test::renderWidget(tile, true, 2)};
    tile.setSelection(true, false);
    // The interface fetched earlier is asked again, so role and state must follow the tile's
    // present mode rather than the one it was in at the time.
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_TRUE(spoken->state().checkable);
    EXPECT_FALSE(spoken->state().checked);
    EXPECT_TRUE(spoken->actionInterface()->actionNames().contains(QStringLiteral("Save Screenshot")));
    // Under the badge, where the placeholder shows outside selection mode, its shadow falls.
    const QPoint under(tile.width() - 14 - 14, 14 + 28 + 2);
    for (const bool dark : {false, true}) {
        const QImage badged = test::renderWidget(tile, dark, 2);
        // A lower grey value is a darker pixel, so the shadow has to darken the dark look too.
        EXPECT_LT(qGray(badged.pixel(under * 2)), qGray(plain[dark ? 1 : 0].pixel(under * 2)))
            << (dark ? "dark" : "light");
    }

    tile.setSelection(true, true);
    EXPECT_TRUE(spoken->state().checked);
    const QVariantAnimation& pick = tile.pickMotion();
    EXPECT_EQ(pick.state(), QAbstractAnimation::Running);
    EXPECT_EQ(pick.duration(), 120);
    EXPECT_EQ(pick.easingCurve().type(), QEasingCurve::OutQuad);
    // Read before the event loop turns again, while the motion is still short of its end.
    EXPECT_LT(tile.pickedShare(), 1.0);
    ASSERT_TRUE(waitFor([&] { return pick.state() == QAbstractAnimation::Stopped; }));
    EXPECT_DOUBLE_EQ(tile.pickedShare(), 1.0);
    // The pick is still passed as true: leaving selection mode is enough to turn the toggle back
    // into a picture.
    tile.setSelection(false, true);
    EXPECT_EQ(spoken->role(), QAccessible::Graphic);
    EXPECT_FALSE(spoken->state().checkable);

    // On the competitor's page a tile opens the window: a button there.
    ScreenshotTile onPage(model.saver(), QStringLiteral("x"), std::nullopt, 200, 0.46, 16);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&onPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Button);
    EXPECT_FALSE(page->actionInterface()->actionNames().contains(QStringLiteral("Save Screenshot")));
    tile.setSelection(true, true);
    // The picture is to show the finished look, so a motion that may have started again has to
    // stop first.
    ASSERT_TRUE(waitFor([&] { return pick.state() == QAbstractAnimation::Stopped; }));
    test::saveShots(tile, QStringLiteral("screenshot-tile-picked"));
}

TEST_F(ScreenshotsWindowTest, SelectionModeAndDeviceSwitch) {
    ScreenshotsWindow window(model);
    window.show();
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    // Comes after show, which ends selection mode.
    model.setSelecting(true);
    ASSERT_TRUE(waitFor([&] { return subtitle(window) == QStringLiteral("Click screenshots to select them"); }));
    window.tiles().at(1)->click();
    ASSERT_TRUE(waitFor([&] { return subtitle(window) == QStringLiteral("1 selected"); }));
    auto* save = window.findChild<PillButton*>("saveSelected");
    ASSERT_NE(save, nullptr);
    // The title is in the singular for a single pick.
    EXPECT_EQ(save->text(), QStringLiteral("Save Screenshot…"));
    // One tile is already picked, so the count of 3 shows that Ctrl+A adds the missing ones and
    // does not toggle that one off.
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&window, &all);
    EXPECT_EQ(model.selected().size(), 3);

    // Changing the device drops the picks but stays in selection mode, whereas show ends it.
    model.setDevice(ScreenshotDevice::iPad);
    ASSERT_TRUE(waitFor([&] { return window.tiles().size() == 1; }));
    EXPECT_TRUE(model.selected().isEmpty());
    EXPECT_TRUE(model.selecting());
    EXPECT_EQ(model.current(), gallery.iPad.first());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(model.selecting());
}

TEST_F(ScreenshotsWindowTest, TheToolbarKeepsTheButtonTheUserIsOn) {
    ScreenshotsWindow window(model);
    window.resize(900, 600);
    window.show();
    // A widget has the keyboard focus only in the active window, and hasFocus is checked below.
    QApplication::setActiveWindow(&window);
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    ASSERT_TRUE(waitFor([&] { return window.findChild<PillButton*>("nextScreenshot") != nullptr; }));
    // The guarded pointer turns null if the button is deleted, which is how a toolbar built anew
    // would be caught.
    const QPointer<PillButton> next = window.findChild<PillButton*>("nextScreenshot");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(model.current(), gallery.iPhone.at(1));
    // The step redraws the window on the next turn of the loop; the user presses on.
    QCoreApplication::sendPostedEvents();
    // Outside a running event loop the plain call above does not deliver deferred deletes, so they
    // are asked for by type. A button that the redraw had discarded is gone after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(next.isNull());
    EXPECT_TRUE(next->hasFocus());
    // The second press goes to the same button and moves on from 1 to 2, so focus and function
    // both outlast the redraw.
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(model.current(), gallery.iPhone.at(2));
}

// The window has no menu bar of its own; Ctrl+W closes it wherever its focus is, as it closes
// a main window.
TEST_F(ScreenshotsWindowTest, CtrlWClosesTheWindow) {
    ScreenshotsWindow window(model);
    window.resize(900, 600);
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(waitFor([&] { return window.findChild<PillButton*>("nextScreenshot") != nullptr; }));
    auto* next = window.findChild<PillButton*>("nextScreenshot");
    next->setFocus();
    // The key is sent to the focused button and not to the window, so the shortcut has to work
    // from a child.
    QTest::keyClick(next, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ScreenshotsWindowTest, AFailedSaveIsShownUntilDismissed) {
    ScreenshotsWindow window(model);
    window.show();
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    model.setSaveError(QStringLiteral("Disk <i>full</i>"));
    AlertSheet* alert = nullptr;
    // The condition also stores what it finds, so alert is set once the wait succeeds.
    ASSERT_TRUE(waitFor([&] { return (alert = window.findChild<AlertSheet*>("saveErrorAlert")) != nullptr; }));
    // What failed is the title, the reason the message, shown as it came.
    EXPECT_EQ(alert->title(), QStringLiteral("Could not save the screenshots"));
    EXPECT_EQ(alert->message(), QStringLiteral("Disk <i>full</i>"));
    test::saveShots(*alert, QStringLiteral("screenshots-save-error"));
    // Return presses OK, wherever focus is in the sheet.
    QTest::keyClick(alert->focusWidget() != nullptr ? alert->focusWidget() : alert, Qt::Key_Return);
    // Dismissing must clear the error in the model, not just hide the sheet.
    EXPECT_FALSE(model.saveError());
}

} // namespace
} // namespace vantora
