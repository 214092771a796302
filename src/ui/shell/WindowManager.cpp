/*
 * Creates the main windows and keeps three things in step: the list of open windows, the key
 * window that commands address, and the slots recorded for the next start. Restored and new
 * windows alike pass through addWindow(), which connects them to setKeyWindow() and
 * windowClosing(). The record is rewritten after windows open and after one of several closes, but
 * not while quitting or when the last one closes, so those windows come back. Requests from a
 * later start reach the key window through the connections made in the constructor.
 */
#include "ui/shell/WindowManager.h"

#include <QApplication>
#include <QMenuBar>

#include "app/AppServices.h"
#include "app/StartRequests.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "app/WindowSlots.h"
#include "platform/persistence/ModelContainer.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ShellCommands.h"
#include "ui/kit/AlertSheet.h"
#include "ui/shell/StoreReadAlert.h"

namespace vantora {

WindowManager::WindowManager(AppServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services) {
    // The commands and the alert get a function instead of a window, because the key window
    // changes during their lifetime.
    m_commands = new ShellCommands(services, [this] { return keyWindow(); }, this);
    new StoreReadAlert(services.store().mainContext(), [this] { return keyWindow(); }, this);
    connect(m_commands, &ShellCommands::newWindowRequested, this, &WindowManager::openWindow);
    connect(m_commands, &ShellCommands::settingsRequested, this, &WindowManager::showSettings);
    // Quitting closes every window; they all stay to come back at the next start.
    connect(m_commands, &ShellCommands::quitRequested, this, [this] {
        // Set before the windows close, since windowClosing() reads it. With three windows open,
        // the first two would otherwise give up their slots and only the third would return.
        m_quitting = true;
        QApplication::closeAllWindows();
    });
    // Covers a quit that does not come from the quit command.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_quitting = true; });
    connect(&services.startRequests(), &StartRequests::appLinkReceived, this,
            [this](const QUrl& url) {
                // Without a main window the link is dropped, which is why handleRequest() makes
                // sure of one first.
                if (MainWindow* window = keyWindow()) {
                    window->session().model().addAppWithLink(AddAppSource::Link, url.toString());
                }
            });
    connect(&services.startRequests(), &StartRequests::otherSettingsHandedOver, this,
            &WindowManager::tellOtherSettings);
}

void WindowManager::tellOtherSettings() {
    if (m_otherSettingsNotice) {
        return;
    }
    auto* notice = AlertSheet::notice(
        QStringLiteral("Vantora was started again with other settings"),
        QStringLiteral("They take effect when you quit Vantora and open it again."), keyWindow());
    // Deletion on close also empties the QPointer, which lets a later start's notice appear again.
    notice->setAttribute(Qt::WA_DeleteOnClose);
    m_otherSettingsNotice = notice;
    notice->open();
}

WindowManager::~WindowManager() {
    // The windows are created without a parent, so they are deleted here. An entry whose window
    // has already gone is null, and deleting null does nothing.
    for (const QPointer<MainWindow>& window : m_windows) {
        delete window.data();
    }
    delete m_settings.data();
}

// Skips entries whose window has been deleted and keeps the order of opening, on which keyWindow()
// relies.
QList<MainWindow*> WindowManager::windows() const {
    QList<MainWindow*> open;
    for (const QPointer<MainWindow>& window : m_windows) {
        if (window) {
            open.append(window);
        }
    }
    return open;
}

MainWindow* WindowManager::keyWindow() const {
    if (m_key) {
        return m_key;
    }
    const QList<MainWindow*> open = windows();
    return open.isEmpty() ? nullptr : open.last();
}

void WindowManager::setKeyWindow(MainWindow* window) {
    // Repeated activation of the same window does not make the commands refresh again.
    if (m_key != window) {
        m_key = window;
        m_commands->keyWindowChanged();
    }
}

void WindowManager::restoreWindows(bool inBackground) {
    for (const int slot : WindowSlots(m_services.defaults()).restored()) {
        MainWindow* window = addWindow(slot);
        // Qt reads this attribute when the window is shown, so it has to be set before show().
        window->setAttribute(Qt::WA_ShowWithoutActivating, inBackground);
        window->show();
    }
    recordOpenWindows();
}

MainWindow* WindowManager::openWindow() {
    // The slots in use are collected before the new window joins the list, so claimFresh() sees
    // only those of the others.
    QList<int> inUse;
    for (MainWindow* window : windows()) {
        inUse.append(window->slot());
    }
    const int slot = WindowSlots(m_services.defaults()).claimFresh(inUse);
    MainWindow* window = addWindow(slot);
    // addWindow() makes the new window key when there was none, so front can be the window itself;
    // it is then left where it is. Otherwise a front window at (100, 100) puts the new one at
    // (128, 128).
    if (MainWindow* front = keyWindow(); front && front != window) {
        // A new window opens a little below and right of the one in front.
        window->move(front->pos() + QPoint(28, 28));
    }
    window->show();
    window->raise();
    window->activateWindow();
    // Makes the window key now instead of waiting for its activated signal, which depends on the
    // window system.
    setKeyWindow(window);
    recordOpenWindows();
    return window;
}

// The window comes back hidden and unrecorded: callers show it and then call recordOpenWindows().
MainWindow* WindowManager::addWindow(int slot) {
    auto* window = new MainWindow(m_services, slot);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_commands->populate(window->menuBar());
    connect(window, &MainWindow::activated, this, &WindowManager::setKeyWindow);
    connect(window, &MainWindow::closing, this, &WindowManager::windowClosing);
    m_windows.append(window);
    if (!m_key) {
        setKeyWindow(window);
    }
    return window;
}

void WindowManager::windowClosing(MainWindow* window) {
    // Counted while the closing window is still listed, so 1 means that no other remains.
    const bool last = windows().size() == 1;
    m_windows.removeAll(window);
    if (m_key == window) {
        // Follows the removal from the list, so a command that asks for the key window now gets a
        // remaining one or none, not the one that is closing.
        m_key = nullptr;
        m_commands->keyWindowChanged();
    }
    // Closing one of two windows releases its slot and records the other. Closing the only one
    // changes neither, so the next start finds it in the record.
    if (!m_quitting && !last) {
        // A window the user closes while others stay takes its kept values with it.
        WindowSlots(m_services.defaults()).release(window->slot());
        recordOpenWindows();
    }
    // Otherwise the settings window would stay open alone after the last main window.
    if (last && m_settings) {
        m_settings->close();
    }
}

void WindowManager::recordOpenWindows() {
    QList<int> kept;
    for (MainWindow* window : windows()) {
        kept.append(window->slot());
    }
    WindowSlots(m_services.defaults()).record(kept);
}

void WindowManager::handleRequest(const QStringList& words) {
    // Starting a program that runs brings it forward, as clicking its icon does; a second main
    // window is the New Window command's.
    if (MainWindow* window = keyWindow()) {
        bringForward(window);
    } else {
        openWindow();
    }
    // Comes last, because a link in the words needs a key window to be added to.
    m_services.startRequests().handle(words);
}

void WindowManager::bringForward(MainWindow* window) {
    // A window opened in the background comes forward like any other from now on. A maximised
    // or full-screen window keeps its state; only a minimised one is restored.
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    // Clears one flag only: minimised and maximised becomes maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* WindowManager::showSettings() {
    m_settings = ScreenFactory::openSettings(m_services, keyWindow());
    return m_settings;
}

} // namespace vantora
