#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "CompetitorsFixture.h"

#include "support/FakeHttpServer.h"
#include "support/ui/WidgetShots.h"
#include "ui/competitors/ScreenshotTile.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/PillButton.h"

namespace vantora {
namespace {

bool waitFor(const std::function<bool()>& condition) {
    return test::CompetitorsFixture::waitUntil(condition);
}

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
    ScreenshotsWindowTest()
        : model(nullptr) {
        model.saver().http().allowPlainHttpToLoopbackFor(server.baseUrl());
        server.answer("GET", "/a/1290x0w.png", test::FakeAnswer::text(200, screenshotsPng(QColor(80, 140, 220))));
        server.answer("GET", "/b/1290x0w.png", test::FakeAnswer::text(200, screenshotsPng(QColor(230, 120, 80))));
        gallery.appName = QStringLiteral("Acme <b>Pro</b>");
        gallery.iPhone = {server.url("/a/392x696bb.png").toString(), server.url("/b/392x696bb.png").toString(),
                          server.url("/c/392x696bb.png").toString()};
        gallery.iPad = {server.url("/d/1x1bb.png").toString()};
    }

    QString subtitle(ScreenshotsWindow& window) const {
        auto* label = window.findChild<KitLabel*>("subtitle");
        return label ? label->text() : QString();
    }

    test::FakeHttpServer server;
    ScreenshotViewerModel model;
    ScreenshotViewerModel::Gallery gallery;
};

TEST_F(ScreenshotsWindowTest, ShowsTheGalleryAndStepsWithoutWrapping) {
    ScreenshotsWindow window(model);
    window.resize(900, 600);
    window.show();
    EXPECT_TRUE(window.tiles().isEmpty());
    model.show(gallery, ScreenshotDevice::iPhone, 2);
    ASSERT_TRUE(waitFor([&] { return window.tiles().size() == 3; }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Acme <b>Pro</b>"));
    EXPECT_EQ(model.current(), gallery.iPhone.at(2));
    EXPECT_EQ(subtitle(window), QStringLiteral("3 screenshots"));
    EXPECT_EQ(window.tiles().first()->display()->path(), QStringLiteral("/a/1290x0w.png"));
    window.step(1);
    EXPECT_EQ(model.current(), gallery.iPhone.at(2));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&window, &left);
    EXPECT_EQ(model.current(), gallery.iPhone.at(1));
    ASSERT_TRUE(waitFor([&] { return window.tiles().at(0)->loaded() && window.tiles().at(1)->loaded() &&
                                     window.tiles().at(2)->failed(); }));
    test::saveShots(window, QStringLiteral("competitors-screenshots"));
}

TEST_F(ScreenshotsWindowTest, SelectionModeAndDeviceSwitch) {
    ScreenshotsWindow window(model);
    window.show();
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    model.setSelecting(true);
    ASSERT_TRUE(waitFor([&] { return subtitle(window) == QStringLiteral("Click screenshots to select them"); }));
    window.tiles().at(1)->click();
    ASSERT_TRUE(waitFor([&] { return subtitle(window) == QStringLiteral("1 selected"); }));
    auto* save = window.findChild<PillButton*>("saveSelected");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Save Screenshot…"));
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&window, &all);
    EXPECT_EQ(model.selected().size(), 3);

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
    QApplication::setActiveWindow(&window);
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    ASSERT_TRUE(waitFor([&] { return window.findChild<PillButton*>("nextScreenshot") != nullptr; }));
    const QPointer<PillButton> next = window.findChild<PillButton*>("nextScreenshot");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(model.current(), gallery.iPhone.at(1));
    // The step redraws the window on the next turn of the loop; the user presses on.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(next.isNull());
    EXPECT_TRUE(next->hasFocus());
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(model.current(), gallery.iPhone.at(2));
}

TEST_F(ScreenshotsWindowTest, AFailedSaveIsShownUntilDismissed) {
    ScreenshotsWindow window(model);
    window.show();
    model.show(gallery, ScreenshotDevice::iPhone, 0);
    model.setSaveError(QStringLiteral("Disk <i>full</i>"));
    AlertSheet* alert = nullptr;
    ASSERT_TRUE(waitFor([&] { return (alert = window.findChild<AlertSheet*>("saveErrorAlert")) != nullptr; }));
    // What failed is the title, the reason the message, shown as it came.
    EXPECT_EQ(alert->title(), QStringLiteral("Could not save the screenshots"));
    EXPECT_EQ(alert->message(), QStringLiteral("Disk <i>full</i>"));
    test::saveShots(*alert, QStringLiteral("screenshots-save-error"));
    // Return presses OK, wherever focus is in the sheet.
    QTest::keyClick(alert->focusWidget() != nullptr ? alert->focusWidget() : alert, Qt::Key_Return);
    EXPECT_FALSE(model.saveError());
}

} // namespace
} // namespace vantora
