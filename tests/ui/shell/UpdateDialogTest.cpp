/*
 * Runs a real AppUpdater against a feed served on this machine and checks what the user then sees.
 * In the scheduled tests the updater's updateOffered signal leads to UpdateDialog::offer, and
 * openDialog looks for the result among the top-level widgets. In the asked-for test checkAndOffer
 * puts an AlertSheet inside the given window instead. The outcome is read from three places: the
 * widgets, the updater's own state and the links caught by OpenedLinks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/AppServices.h"
#include "app/AppUpdater.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/PillButton.h"
#include "ui/shell/UpdateDialog.h"

namespace vantora {
namespace {

// Takes the links the program opens, in place of the browser.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by its name, so take must stay a slot that accepts a QUrl. Links of
    // other schemes than https are not caught here.
    OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "take"); }
    // The handler belongs to the whole process, so it has to go before this object does.
    ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    QList<QUrl> links;

public slots:
    void take(const QUrl& link) { links.append(link); }
};

// The first visible update dialog, or null if there is none. A dialog that is hidden but not yet
// deleted does not count.
UpdateDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<UpdateDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// A scheduled check against the feed on this machine finds 1.3 while the program is in front:
// the program's own dialog offers it, and each way of answering it does what the user chose.
TEST(UpdateDialogTest, OffersAFoundUpdateAndTakesEachAnswer) {
    struct Case {
        const char* what;
        const char* button;  // empty: a key instead
        Qt::Key key;
        bool keptInSidebar;
        bool skipped;
        bool pageOpened;
    };
    const Case cases[] = {
        {"Return opens the download page", "", Qt::Key_Return, false, false, true},
        {"Open Download Page", "openDownloadPage", Qt::Key_unknown, false, false, true},
        {"Skip This Version", "skipVersion", Qt::Key_unknown, false, true, false},
        {"Remind Me Later", "remindLater", Qt::Key_unknown, true, false, false},
        {"Escape puts it off", "", Qt::Key_Escape, true, false, false},
    };
    bool shot = false;
    for (const Case& c : cases) {
        // Every case starts without stored settings, so an answer given in one case cannot decide
        // what the next one offers.
        QFile::remove(test::TestHome::path() + QStringLiteral("/updater.ini"));
        test::FakeHttpServer server;
        server.answer("GET", "/feed.json",
                      test::FakeAnswer::json(
                          200, R"({"version":"1.3","page":"https://example.com/vantora-1.3"})"));
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"),
                           UserDefaults(test::TestHome::path() + QStringLiteral("/updater.ini")));
        // A fixed answer keeps the test independent of which window really has the focus.
        updater.setImmediateFocus([] { return true; });
        // Connected before the check runs, since an offer made during it would otherwise go
        // unheard.
        QObject::connect(&updater, &AppUpdater::updateOffered,
                         [&updater] { UpdateDialog::offer(updater, nullptr); });
        OpenedLinks opened;

        test::runTask(updater.checkOnSchedule());
        // The pointer turns null when the dialog is deleted, which the wait further down relies
        // on.
        QPointer<UpdateDialog> dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << c.what;
        const auto* message = dialog->findChild<KitLabel*>(QStringLiteral("updateMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->text().startsWith(
            QStringLiteral("Vantora 1.3 is now available\u2014you have ")))
            << message->text().toStdString();
        if (!shot) {
            test::saveShots(*dialog, QStringLiteral("shell-update-dialog"));
            shot = true;
        }
        // A second offer meanwhile brings the same dialog forward.
        UpdateDialog::offer(updater, nullptr);
        EXPECT_EQ(openDialog(), dialog.data());

        if (*c.button != '\0') {
            auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr) << c.what;
            button->click();
        } else {
            dialog->activateWindow();
            // The key goes to the widget that holds the focus, as a real press would, or to the
            // dialog itself if none does.
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), c.key);
        }
        // Hiding is not enough: the dialog must be deleted, which may take a turn of the event
        // loop. Stopping here on failure keeps a leftover dialog out of the next case's search.
        ASSERT_TRUE(test::waitUntil([&] { return dialog.isNull(); })) << c.what;
        // After "Remind Me Later" 1.3 stays available and is not skipped; after "Skip This
        // Version" it is skipped and no longer available; opening the page leaves neither.
        EXPECT_EQ(updater.availableVersion().has_value(), c.keptInSidebar) << c.what;
        EXPECT_EQ(updater.skippedVersion() == QStringLiteral("1.3"), c.skipped) << c.what;
        // The whole list is compared, so a page opened twice fails as well as one not opened.
        EXPECT_EQ(opened.links,
                  c.pageOpened ? QList<QUrl>{QUrl("https://example.com/vantora-1.3")}
                               : QList<QUrl>{})
            << c.what;
    }
}

// Out of the user's immediate focus a scheduled check opens no dialog: the sidebar's reminder
// alone carries the found version.
TEST(UpdateDialogTest, OpensNothingOutOfImmediateFocus) {
    test::FakeHttpServer server;
    server.answer("GET", "/feed.json", test::FakeAnswer::json(200, R"({"version":"1.3"})"));
    AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"),
                       UserDefaults(test::TestHome::path() + QStringLiteral("/updater.ini")));
    updater.setImmediateFocus([] { return false; });
    // Wired as in the test above, so an offer made here would show a dialog.
    QObject::connect(&updater, &AppUpdater::updateOffered,
                     [&updater] { UpdateDialog::offer(updater, nullptr); });
    test::runTask(updater.checkOnSchedule());
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));
}

// A check the user asked for that finds nothing new says so in the program's own sheet, its
// title what came of the check: the newest version, or that it failed and why.
TEST(UpdateDialogTest, ACheckAskedForTellsWhatCameOfIt) {
    struct Case {
        const char* what;
        test::FakeAnswer answer;
        QString title;
        bool reasonShown;
    };
    // The first title carries AppServices::version(), while the updater compares the feed's 1.2
    // with the 1.2 passed to its constructor.
    const Case cases[] = {
        {"current", test::FakeAnswer::json(200, R"({"version":"1.2"})"),
         QStringLiteral("Vantora ") + AppServices::version() + QStringLiteral(" is the newest version"),
         false},
        {"failed", test::FakeAnswer::json(500, R"({})"), QStringLiteral("Could not check for updates"),
         true},
    };
    for (const Case& c : cases) {
        QFile::remove(test::TestHome::path() + QStringLiteral("/updater.ini"));
        test::FakeHttpServer server;
        server.answer("GET", "/feed.json", c.answer);
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"),
                           UserDefaults(test::TestHome::path() + QStringLiteral("/updater.ini")));
        QWidget window;
        // A child widget counts as visible only while its window is shown, so the sheet check
        // below needs this.
        window.show();
        test::runTask(UpdateDialog::checkAndOffer(&updater, QPointer<QWidget>(&window)));
        auto* sheet = window.findChild<AlertSheet*>();
        ASSERT_NE(sheet, nullptr) << c.what;
        EXPECT_TRUE(sheet->isVisible()) << c.what;
        EXPECT_EQ(sheet->title(), c.title) << c.what;
        EXPECT_EQ(sheet->message(), c.reasonShown ? updater.lastError() : QString()) << c.what;
        // Guards the line above, which would also pass for a failed check if both the message and
        // lastError were empty.
        EXPECT_EQ(sheet->message().isEmpty(), !c.reasonShown) << c.what;
        // The case's name becomes part of the picture's name, as in "shell-update-check-failed".
        test::saveShots(*sheet, QStringLiteral("shell-update-check-") + QLatin1String(c.what));
        ASSERT_NE(sheet->defaultButton(), nullptr);
        sheet->defaultButton()->click();
        // Checked with no wait, so the click itself has to hide the sheet.
        EXPECT_FALSE(sheet->isVisible()) << c.what;
    }
}

} // namespace
} // namespace vantora

#include "UpdateDialogTest.moc"
