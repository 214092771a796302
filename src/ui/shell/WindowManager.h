#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

namespace vantora {

class AppServices;
class MainWindow;
class ShellCommands;

// The program's windows: the main windows, each with its own slot of kept values and a menu
// bar over the shared commands, and the one settings window. It opens the windows open at the
// last quit, new ones from the menu or from a later start, and routes what a later start hands
// over to the window in front.
class WindowManager : public QObject {
    Q_OBJECT

public:
    explicit WindowManager(AppServices& services, QObject* parent = nullptr);
    ~WindowManager() override;

    // Opens the windows open at the last quit, or the first one; in the background they open
    // without taking the focus or coming to the front.
    void restoreWindows(bool inBackground = false);
    // A new main window in a free slot, shown and in front.
    MainWindow* openWindow();
    // What a later start handed over: the window in front comes forward (a new one opens only
    // when none is open) and gets the start's links.
    void handleRequest(const QStringList& words);
    // The settings window, made once and brought forward.
    QWidget* showSettings();

    QList<MainWindow*> windows() const;
    // The main window the menu commands address: the last one activated that is still open.
    MainWindow* keyWindow() const;
    void setKeyWindow(MainWindow* window);
    ShellCommands& commands() const { return *m_commands; }

private:
    MainWindow* addWindow(int slot);
    static void bringForward(MainWindow* window);
    void windowClosing(MainWindow* window);
    // Tells, on the window in front, that a later start's settings were not taken; one notice
    // at a time.
    void tellOtherSettings();
    void recordOpenWindows();

    AppServices& m_services;
    QList<QPointer<MainWindow>> m_windows;
    QPointer<MainWindow> m_key;
    QPointer<QWidget> m_settings;
    QPointer<QWidget> m_otherSettingsNotice;
    bool m_quitting = false;
    // Made last: its first refresh asks which window is key.
    ShellCommands* m_commands = nullptr;
};

} // namespace vantora
