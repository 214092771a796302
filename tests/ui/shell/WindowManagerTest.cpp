/*
 * Drives a real window manager over a fixture's services and checks what users see across several
 * windows: slots and saved values, later starts, shared menu commands, and signed-out behaviour.
 * The tests build a fixture first and the manager on its services, then call restoreWindows before
 * asking for windows. From there they act through the manager, the shared actions or a handed-over
 * request, and read the outcome from the window models, the stored defaults or the widgets.
 * Closing a window finishes only in a later turn of the event loop, so tests settle the loop
 * before counting windows again.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <atomic>
#include <thread>

#include "app/StartRequests.h"
#include "app/WindowModel.h"
#include "platform/SingleInstance.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/PillButton.h"
#include "app/WindowSession.h"
#include "platform/UserDefaults.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/WindowManager.h"
#include "ui/shell/WindowPresenters.h"
#include "support/ui/MailProgram.h"
#include "support/ui/OpenedLinks.h"
#include "support/WaitUntil.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

// Deferred deletes are sent by name because processEvents, called outside a running event loop,
// leaves them queued. They go first, so that whatever the destruction of a window posts is handled
// by the processEvents that follows.
void settleWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(WindowManagerTest, NewWindowsTakeFreeSlotsAndAClosedOneTakesItsValuesAlong) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    UserDefaults& defaults = fixture.services->defaults();
    WindowManager manager(*fixture.services);
    manager.restoreWindows();
    ASSERT_EQ(manager.windows().size(), 1);
    // With nothing saved beforehand, restoring still gives one window, and numbering starts at
    // slot 0. The next one opened therefore gets slot 1, and the stored list reads "0,1".
    EXPECT_EQ(manager.windows().first()->slot(), 0);

    MainWindow* second = manager.openWindow();
    EXPECT_EQ(second->slot(), 1);
    EXPECT_EQ(manager.keyWindow(), second);
    EXPECT_EQ(defaults.string(QStringLiteral("windows/open")), QStringLiteral("0,1"));
    // Choosing a section writes a value under the window's own slot prefix. The test needs such a
    // value to exist, or its absence after the close would prove nothing.
    second->session().model().setSection(RunTab::Rankings);
    EXPECT_TRUE(defaults.contains(QStringLiteral("window/1/section")));

    second->close();
    settleWindows();
    EXPECT_EQ(manager.windows().size(), 1);
    EXPECT_FALSE(defaults.contains(QStringLiteral("window/1/section")));
    EXPECT_EQ(defaults.string(QStringLiteral("windows/open")), QStringLiteral("0"));
    // The last window's values stay for the next start.
    manager.windows().first()->close();
    // Closing slot 1 shortened the list from "0,1" to "0", but closing the last window must not
    // shorten it to nothing: "0" has to survive.
    settleWindows();
    EXPECT_EQ(defaults.string(QStringLiteral("windows/open")), QStringLiteral("0"));
    EXPECT_EQ(app->appId(), QStringLiteral("1"));
}

TEST(WindowManagerTest, ALaterStartBringsTheWindowInFrontForwardAndHandsItItsLink) {
    ShellFixture fixture;
    WindowManager manager(*fixture.services);
    // The argument asks for a start in the background, where the window is shown without taking
    // the focus. The empty request below must undo that as well as the minimizing.
    manager.restoreWindows(true);
    ASSERT_EQ(manager.windows().size(), 1);
    MainWindow* front = manager.keyWindow();
    EXPECT_TRUE(front->testAttribute(Qt::WA_ShowWithoutActivating)) << "started in the background";
    front->showMinimized();
    manager.handleRequest({});
    EXPECT_EQ(manager.windows().size(), 1);
    EXPECT_FALSE(front->isMinimized());
    EXPECT_FALSE(front->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(front->isVisible());

    front->close();
    // The closed window may be destroyed here, so front must not be used again until it is fetched
    // anew from the manager.
    settleWindows();
    manager.handleRequest({});
    ASSERT_EQ(manager.windows().size(), 1) << "with every window closed, a start opens one";
    front = manager.keyWindow();
    // The window just opened takes the link itself: the count stays at one and the key window is
    // the same, with the link waiting in its model and the add sheet on screen.
    manager.handleRequest({QStringLiteral("https://apps.apple.com/us/app/lumen/id55")});
    EXPECT_EQ(manager.windows().size(), 1);
    EXPECT_EQ(manager.keyWindow(), front);
    WindowModel& model = front->session().model();
    EXPECT_TRUE(model.showAddApp());
    EXPECT_EQ(model.pendingLink(), QStringLiteral("https://apps.apple.com/us/app/lumen/id55"));
    ASSERT_TRUE(front->presenters().addAppSheet());
    EXPECT_TRUE(front->presenters().addAppSheet()->isVisible());
}

TEST(WindowManagerTest, TheMenusOfEveryWindowShareActionsThatActOnTheKeyWindow) {
    ShellFixture fixture;
    const auto first = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    WindowManager manager(*fixture.services);
    manager.restoreWindows();
    MainWindow* one = manager.windows().first();
    MainWindow* two = manager.openWindow();
    ShellCommands& commands = manager.commands();
    QAction* rankings = commands.action(MenuCommand::ShowRankings);
    EXPECT_TRUE(one->menuBar()->findChildren<QMenu*>().size() > 0);
    // Looks for the very same action object, not one with an equal title, in the window's menus.
    // Finding it in both menu bars shows that the windows share it rather than hold copies.
    const auto holds = [rankings](MainWindow* window) {
        for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) {
            if (menu->actions().contains(rankings)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(holds(one));
    EXPECT_TRUE(holds(two));
    EXPECT_EQ(rankings->shortcut(), QKeySequence(QStringLiteral("Ctrl+3")));
    EXPECT_TRUE(rankings->isEnabled());

    // Opening the second window made it the key window, so the first is made key by hand. The
    // trigger must then change only the first, while the second stays on Plan.
    manager.setKeyWindow(one);
    rankings->trigger();
    EXPECT_EQ(one->session().model().section(), RunTab::Rankings);
    EXPECT_EQ(two->session().model().section(), RunTab::Plan);

    // An app gone from the store since the menu was drawn is left alone.
    one->session().model().open(first);
    fixture.context().remove(first);
    commands.action(MenuCommand::GetInfo)->trigger();
    EXPECT_FALSE(one->session().model().showInfo());
}

TEST(WindowManagerTest, TheScreenshotSavesActOnlyWithTheScreenshotsWindowInFront) {
    ShellFixture fixture;
    WindowManager manager(*fixture.services);
    manager.restoreWindows();
    ShellCommands& commands = manager.commands();
    QAction* saveAll = commands.action(MenuCommand::SaveAllScreenshots);
    QAction* saveSelected = commands.action(MenuCommand::SaveSelectedScreenshots);
    QPointer<ScreenshotsWindow> shots = ScreenshotsWindow::open(*fixture.services);
    // The enabled state depends on which window is active, so each change of the active window is
    // followed by a refresh before the actions are read.
    QApplication::setActiveWindow(shots);
    commands.refresh();
    EXPECT_TRUE(saveAll->isEnabled());
    EXPECT_FALSE(saveSelected->isEnabled()) << "nothing is picked";
    // Its keys reach the shared actions from the window that has no menu bar.
    EXPECT_EQ(saveAll->shortcutContext(), Qt::ApplicationShortcut);

    QApplication::setActiveWindow(manager.windows().first());
    commands.refresh();
    EXPECT_FALSE(saveAll->isEnabled());
    // This window was opened on the services and not by the manager, so the test closes it and
    // settles while the fixture's services still exist.
    shots->close();
    settleWindows();
}

TEST(WindowManagerTest, SettingsOpenOnceForTheProgram) {
    ShellFixture fixture;
    WindowManager manager(*fixture.services);
    manager.restoreWindows();
    manager.commands().settingsAction()->trigger();
    QWidget* settings = manager.showSettings();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isWindow());
    // Asking the factory directly must return the same widget the manager returned, so both ways
    // lead to one settings window.
    EXPECT_EQ(ScreenFactory::openSettings(*fixture.services, nullptr), settings);
}

// The Help menu's action with the title, as the user picks it from the window's menu bar.
QAction* helpItem(MainWindow& window, const QString& title) {
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        // The ampersand marks the menu's access key and is part of the stored title, so the
        // comparison has to include it.
        if (menu->title() != QStringLiteral("&Help")) {
            continue;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                return action;
            }
        }
    }
    return nullptr;
}

// Signed out there is no window to hold the feedback sheet: the Help items write a new mail to
// the support address instead, with the kind's subject; signed in, the window's sheet opens.
TEST(WindowManagerTest, TheHelpMenusFeedbackItemsWriteAMailWithoutAWindow) {
    const test::MailProgram program;
    test::OpenedLinks mail(QStringLiteral("mailto"));
    {
        // The inner block ends the signed-out fixture and its manager before the signed-in pair is
        // built. The mail collector lives outside it, so its links are counted across both halves.
        ShellFixture fixture(false);
        WindowManager manager(*fixture.services);
        manager.restoreWindows();
        MainWindow* window = manager.keyWindow();
        ASSERT_NE(window, nullptr);
        for (const QString& title : {QStringLiteral("Report a Bug…"),
                                     QStringLiteral("Request a Feature…")}) {
            QAction* item = helpItem(*window, title);
            ASSERT_NE(item, nullptr) << title.toStdString();
            EXPECT_TRUE(item->isEnabled());
            item->trigger();
        }
        ASSERT_EQ(mail.links().size(), 2);
        const struct {
            QUrl url;
            QString subject;
        } expected[] = {{mail.links()[0], QStringLiteral("[Bug] Vantora")},
                        {mail.links()[1], QStringLiteral("[Feature request] Vantora")}};
        for (const auto& [url, subject] : expected) {
            EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
            EXPECT_EQ(url.path(), QStringLiteral("support@vantora.app"));
            const QUrlQuery query(url);
            // The subject travels percent-encoded in the link; full decoding turns it back into
            // text such as "[Bug] Vantora" before the comparison.
            EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
            EXPECT_TRUE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).isEmpty());
        }
        settleWindows();
    }
    ShellFixture fixture;
    WindowManager manager(*fixture.services);
    manager.restoreWindows();
    MainWindow* window = manager.keyWindow();
    helpItem(*window, QStringLiteral("Report a Bug…"))->trigger();
    EXPECT_EQ(window->session().model().feedback(), FeedbackKind::Bug);
    // Still the two links from the signed-out half: signed in, the item sets the model's feedback
    // kind and writes no third mail.
    EXPECT_EQ(mail.links().size(), 2);
    settleWindows();
}

TEST(WindowManagerTest, SignedOutTheCommandsFindNoWindow) {
    ShellFixture fixture(false);
    WindowManager manager(*fixture.services);
    manager.restoreWindows();
    // Signed out, the manager still has a key window, but the command context reports none. That
    // disables adding an app, while reporting a bug stays enabled because it can go by mail.
    EXPECT_EQ(manager.commands().context().window, nullptr);
    EXPECT_FALSE(manager.commands().action(MenuCommand::AddApp)->isEnabled());
    EXPECT_TRUE(manager.commands().action(MenuCommand::ReportBug)->isEnabled());
}

// A later start with a new environment hands over to the running copy, which keeps its own
// settings: its window says so, and only when the handed-over settings differ.
TEST(WindowManagerTest, ALaterStartWithOtherSettingsIsToldInTheRunningWindow) {
    ShellFixture fixture;
    WindowManager manager(*fixture.services);
    manager.restoreWindows();
    QTemporaryDir folder;
    SingleInstance running(folder.path());
    ASSERT_TRUE(running.claim());
    QObject::connect(&running, &SingleInstance::requestReceived, &manager,
                     &WindowManager::handleRequest);
    int received = 0;
    // Connected after the manager's own slot, and slots run in the order of connection. Once the
    // count rises, the manager has already handled the request, so its effects can be checked.
    QObject::connect(&running, &SingleInstance::requestReceived, &manager,
                     [&received] { ++received; });
    // The later start's side runs on a thread of its own, as a second process would.
    const auto handOver = [&folder, &received](const QStringList& words) {
        const int before = received;
        // The plain bool taken is written before this flag is set and read only after the flag is
        // seen, so the atomic orders the two threads' access.
        std::atomic<bool> sent = false;
        bool taken = false;
        std::thread sending([path = folder.path(), words, &sent, &taken] {
            taken = SingleInstance(path).handOver(words) == HandOverOutcome::Taken;
            sent = true;
        });
        // Waiting turns the event loop, which lets the running copy answer on this thread; joining
        // at once would block it. A hand-over that was not taken brings no request, so then the
        // wait ends on sent alone.
        const bool done = test::waitUntil([&] { return sent && (!taken || received > before); });
        // The thread refers to locals of this lambda, so it is joined before they go, even when
        // the wait ran out.
        sending.join();
        return done && taken;
    };
    const auto notices = [&manager] {
        QList<AlertSheet*> shown;
        for (AlertSheet* sheet : manager.keyWindow()->findChildren<AlertSheet*>()) {
            // A closed sheet can remain a child of the window until it is deleted, so only visible
            // ones count as notices.
            if (sheet->isVisible()) {
                shown.append(sheet);
            }
        }
        return shown;
    };

    // The same settings, or a start that carries none, say nothing.
    ASSERT_TRUE(handOver({StartRequests::settingsWord()}));
    ASSERT_TRUE(handOver({}));
    EXPECT_TRUE(notices().isEmpty());

    const QByteArray keyBefore = qgetenv("VantoraSupabasePublishableKey");
    // qgetenv returns an empty value both for an unset variable and for one set to nothing. This
    // flag tells them apart, so the restore below can unset the variable or put its value back.
    const bool keySet = qEnvironmentVariableIsSet("VantoraSupabasePublishableKey");
    qputenv("VantoraSupabasePublishableKey", keyBefore + "-other");
    const QString otherSettings = StartRequests::settingsWord();
    // The changed key is still in place here, so this word differs from the running settings in
    // both key and address, and from otherSettings in the address.
    const QString secondOther = [] {
        qputenv("VantoraSupabaseURL", "https://auth.example.test");
        return StartRequests::settingsWord();
    }();
    // The environment is put back before anything is handed over, so the difference reaches the
    // running copy only through the words.
    qputenv("VantoraSupabaseURL", fixture.server.baseUrl().toString().toUtf8());
    if (keySet) {
        qputenv("VantoraSupabasePublishableKey", keyBefore);
    } else {
        qunsetenv("VantoraSupabasePublishableKey");
    }
    EXPECT_NE(otherSettings, StartRequests::settingsWord());

    // Other settings with a link: the link is still taken, and the window tells of the settings.
    ASSERT_TRUE(
        handOver({QStringLiteral("https://apps.apple.com/us/app/lumen/id55"), otherSettings}));
    EXPECT_TRUE(manager.keyWindow()->session().model().showAddApp());
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().first()->title(), "Vantora was started again with other settings");
    EXPECT_EQ(notices().first()->message(),
              "They take effect when you quit Vantora and open it again.");

    // A further start while the notice shows adds none; once closed, the next one tells again.
    ASSERT_TRUE(handOver({secondOther}));
    ASSERT_EQ(notices().size(), 1);
    notices().first()->buttons().first()->click();
    settleWindows();
    EXPECT_TRUE(notices().isEmpty());
    // The same word as before brings a notice again: only a notice still on screen holds back
    // another, not the fact that these settings were already told.
    ASSERT_TRUE(handOver({secondOther}));
    EXPECT_EQ(notices().size(), 1);
}

} // namespace
} // namespace vantora
