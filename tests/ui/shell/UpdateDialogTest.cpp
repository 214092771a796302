#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/AppUpdater.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/KitLabel.h"
#include "ui/shell/UpdateDialog.h"

namespace vantora {
namespace {

// Takes the links the program opens, in place of the browser.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "take"); }
    ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    QList<QUrl> links;

public slots:
    void take(const QUrl& link) { links.append(link); }
};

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
        QFile::remove(test::TestHome::path() + QStringLiteral("/updater.ini"));
        test::FakeHttpServer server;
        server.answer("GET", "/feed.json",
                      test::FakeAnswer::json(
                          200, R"({"version":"1.3","page":"https://example.com/vantora-1.3"})"));
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"),
                           UserDefaults(test::TestHome::path() + QStringLiteral("/updater.ini")));
        updater.setImmediateFocus([] { return true; });
        QObject::connect(&updater, &AppUpdater::updateOffered,
                         [&updater] { UpdateDialog::offer(updater, nullptr); });
        OpenedLinks opened;

        test::runTask(updater.checkOnSchedule());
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
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), c.key);
        }
        ASSERT_TRUE(test::waitUntil([&] { return dialog.isNull(); })) << c.what;
        EXPECT_EQ(updater.availableVersion().has_value(), c.keptInSidebar) << c.what;
        EXPECT_EQ(updater.skippedVersion() == QStringLiteral("1.3"), c.skipped) << c.what;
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
    QObject::connect(&updater, &AppUpdater::updateOffered,
                     [&updater] { UpdateDialog::offer(updater, nullptr); });
    test::runTask(updater.checkOnSchedule());
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));
}

} // namespace
} // namespace vantora

#include "UpdateDialogTest.moc"
