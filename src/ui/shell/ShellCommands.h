#pragma once

#include <functional>
#include <memory>

#include <QMap>
#include <QObject>

#include "app/MenuCommands.h"

class QAction;
class QMenuBar;

namespace vantora {

class AppServices;
class MainWindow;
class RankCheckNow;

// The program's menu commands, one set of actions shared by the menu bar of every main window:
// they act on the key main window, whose app they look up again when they run, and their titles
// and enabled states follow that window and the shared sessions.
class ShellCommands : public QObject {
    Q_OBJECT

public:
    // Answers the main window the commands address now, if any.
    using KeyWindow = std::function<MainWindow*()>;

    ShellCommands(AppServices& services, KeyWindow keyWindow,
                  QObject* parent = nullptr);
    ~ShellCommands() override;

    // Adds the menus, with the shared actions, to a window's menu bar.
    void populate(QMenuBar* bar);

    QAction* action(MenuCommand command) const { return m_actions.value(command); }
    QAction* newWindowAction() const { return m_newWindow; }
    QAction* settingsAction() const { return m_settings; }
    QAction* toggleSidebarAction() const { return m_toggleSidebar; }
    QAction* toggleInspectorAction() const { return m_toggleInspector; }

    // What the titles and enabled states follow now.
    MenuContext context() const;
    // Recomputes titles and enabled states; every observed change calls it. Whether the app has
    // searches left to check means reading its analyses, so that one state is worked out when a
    // menu opens, and again when its command is performed.
    void refresh();
    // Performs a command on the key window as it stands now.
    void perform(MenuCommand command);
    // Follows the key window's model from now on.
    void keyWindowChanged();

    RankCheckNow& rankCheck() const { return *m_rankCheck; }

signals:
    void newWindowRequested();
    void settingsRequested();
    void quitRequested();

private:
    QAction* makeAction(const QString& title, const QString& shortcut);
    MenuContext context(bool weighUncheckedSearches) const;
    void apply(const MenuContext& now);
    void exportPlan(MainWindow* window);

    AppServices& m_services;
    KeyWindow m_keyWindow;
    std::unique_ptr<RankCheckNow> m_rankCheck;
    QMap<MenuCommand, QAction*> m_actions;
    QAction* m_newWindow;
    QAction* m_closeWindow;
    QAction* m_settings;
    QAction* m_about;
    QAction* m_quit;
    QAction* m_toggleSidebar;
    QAction* m_toggleInspector;
    QMetaObject::Connection m_windowConnection;
    bool m_followsScreenshots = false;
};

} // namespace vantora
