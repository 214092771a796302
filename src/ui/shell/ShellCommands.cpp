/*
 * Holds the menu actions and keeps them in step with the window in front. context() gathers the
 * state of the services and windows, menuItems() turns it into titles, shortcuts and enabled
 * flags, and apply() writes these to the actions, which the menus of a bar share. Change signals
 * run this through refresh(), opening a menu runs it with a closer look at unchecked searches, and
 * perform() tests a command again before acting. When another window becomes the key window,
 * keyWindowChanged() has to be called, or the menus go on following the former one's model.
 */
#include "ui/shell/ShellCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include "analysis/AnalysisSession.h"
#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "app/AppUpdater.h"
#include "app/MenuActions.h"
#include "app/RankCheckNow.h"
#include "app/SessionKeywordActions.h"
#include "app/TrackedAppLookup.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "tracking/RankTracker.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/kit/InspectorToggleLayout.h"
#include "ui/shell/AboutBox.h"
#include "ui/kit/LinkOpener.h"
#include "ui/shell/PlanExportDialog.h"
#include "ui/shell/MailFeedback.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/UpdateDialog.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

QString shellMenuTitle(MenuName menu) {
    switch (menu) {
    case MenuName::Application:
        return QStringLiteral("&Vantora");
    case MenuName::File:
        return QStringLiteral("&File");
    case MenuName::View:
        return QStringLiteral("&View");
    case MenuName::App:
        return QStringLiteral("&App");
    case MenuName::Help:
        return QStringLiteral("&Help");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new menu lacks a title.
    return {};
}

} // namespace

ShellCommands::ShellCommands(AppServices& services, KeyWindow keyWindow,
                             QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_keyWindow(std::move(keyWindow))
    , m_rankCheck(std::make_unique<RankCheckNow>(RankCheckNow::ofSession(services.analysis()))) {
    // An empty context is enough to make one action per command, as refresh() at the end fills in
    // the real state. menuItems() must list the same commands for every context, because apply()
    // looks each one up in this map and uses the result unchecked.
    for (const MenuItem& item : menuItems({})) {
        QAction* action = makeAction(item.title, item.shortcut);
        const MenuCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { perform(command); });
        m_actions.insert(command, action);
    }
    // The actions from here on are not part of menuItems(), so they bypass perform() and its test
    // of the enabled flag. Of these, apply() updates just the sidebar and inspector toggles.
    m_newWindow = makeAction(QStringLiteral("New Window"), QStringLiteral("Ctrl+Shift+N"));
    connect(m_newWindow, &QAction::triggered, this, &ShellCommands::newWindowRequested);
    m_closeWindow = makeAction(QStringLiteral("Close Window"), QStringLiteral("Ctrl+W"));
    connect(m_closeWindow, &QAction::triggered, this, [] {
        if (QWidget* window = QApplication::activeWindow()) {
            window->close();
        }
    });
    m_settings = makeAction(QStringLiteral("Settings…"), QStringLiteral("Ctrl+,"));
    // The role lets Qt move the action to the application menu on macOS, whatever its title; the
    // quit action below gets one for the same reason.
    m_settings->setMenuRole(QAction::PreferencesRole);
    connect(m_settings, &QAction::triggered, this, &ShellCommands::settingsRequested);
    m_about = makeAction(QStringLiteral("About Vantora"), {});
    connect(m_about, &QAction::triggered, this, [this] {
        auto* box = new AboutBox(m_keyWindow());
        // Nothing keeps a pointer to the box, so it deletes itself when closed. open() returns at
        // once and blocks only the window it belongs to.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    });
    m_quit = makeAction(QStringLiteral("Quit Vantora"), QStringLiteral("Ctrl+Q"));
    m_quit->setMenuRole(QAction::QuitRole);
    connect(m_quit, &QAction::triggered, this, &ShellCommands::quitRequested);
    m_toggleSidebar = makeAction(QStringLiteral("Hide Sidebar"), QStringLiteral("Ctrl+Alt+S"));
    connect(m_toggleSidebar, &QAction::triggered, this, [this] {
        if (MainWindow* window = m_keyWindow()) {
            window->setSidebarShown(!window->sidebarShown());
        }
        // The sidebar is not among the model changes that keyWindowChanged() listens for, so the
        // title is updated by hand. The inspector toggle needs no such call: it changes the model,
        // whose signal leads to refresh().
        refresh();
    });
    m_toggleInspector = makeAction(QStringLiteral("Hide Inspector"), {});
    m_toggleInspector->setShortcut(InspectorToggleLayout::shortcut());
    connect(m_toggleInspector, &QAction::triggered, this, [this] {
        if (MainWindow* window = m_keyWindow(); window && window->isSignedIn()) {
            WindowModel& model = window->session().model();
            model.setShowInspector(!model.showInspector());
        }
    });

    // The screenshots window has no menu bar of its own: its two save keys reach the shared
    // actions from wherever the focus is, and act only while that window is in front.
    for (const MenuCommand save :
         {MenuCommand::SaveSelectedScreenshots, MenuCommand::SaveAllScreenshots}) {
        m_actions.value(save)->setShortcutContext(Qt::ApplicationShortcut);
    }
    // These connections cover sources that context() reads. If it comes to read another, that one
    // needs a connection too, or titles and shortcuts stay out of date until a menu is opened.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ShellCommands::refresh);
    connect(&services.analysis(), &Observable::changed, this, &ShellCommands::refresh);
    connect(&services.analysis().ranks(), &Observable::changed, this, &ShellCommands::refresh);
    connect(&services.account(), &Observable::changed, this, &ShellCommands::refresh);
    connect(&services.updater(), &Observable::changed, this, &ShellCommands::refresh);
    // A scheduled check's update is offered in the dialog only while the program is in front;
    // otherwise the sidebar's reminder carries it.
    services.updater().setImmediateFocus(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
    connect(&services.updater(), &AppUpdater::updateOffered, this, [this] {
        UpdateDialog::offer(m_services.updater(), m_keyWindow ? m_keyWindow() : nullptr);
    });
    connect(m_rankCheck.get(), &Observable::changed, this, &ShellCommands::refresh);
    refresh();
}

// Defined here, where RankCheckNow is a complete type, as std::unique_ptr needs in order to delete
// it.
ShellCommands::~ShellCommands() = default;

QAction* ShellCommands::makeAction(const QString& title, const QString& shortcut) {
    // The action belongs to this object and not to a menu, so it outlives any menu bar it is added
    // to.
    auto* action = new QAction(title, this);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
    }
    return action;
}

// Fills a bar with the shared actions, so one apply() updates every bar filled this way. The order
// comes from menuItems(), and the actions it does not know are slotted in around certain commands.
void ShellCommands::populate(QMenuBar* bar) {
    QMap<MenuName, QMenu*> menus;
    for (const MenuName name : {MenuName::Application, MenuName::File, MenuName::View,
                                MenuName::App, MenuName::Help}) {
        QMenu* menu = bar->addMenu(shellMenuTitle(name));
        // A menu about to open gets the exact context, including whether there are searches left
        // to check.
        connect(menu, &QMenu::aboutToShow, this, [this] { apply(context(true)); });
        menus.insert(name, menu);
    }
    QMenu* application = menus.value(MenuName::Application);
    application->addAction(m_about);
    QMenu* file = menus.value(MenuName::File);
    file->addAction(m_newWindow);
    QMenu* view = menus.value(MenuName::View);
    MenuName previous = MenuName::Application;
    // Only the order, menus and separators are used here; titles and enabled flags come from
    // apply(), so the rough context will do.
    for (const MenuItem& item : menuItems(context(false))) {
        QMenu* menu = menus.value(item.menu);
        // Sets New Window apart from the commands that follow it. The test holds on the first File
        // item after another menu's item and fails on the next, whose previous menu is File as
        // well.
        if (item.menu != previous && item.menu == MenuName::File) {
            file->addSeparator();
        }
        previous = item.menu;
        menu->addAction(m_actions.value(item.command));
        if (item.separatorAfter) {
            menu->addSeparator();
        }
        // Settings and Quit hang on this command: if it left the list, both would be missing from
        // the menu. Close Window depends on the export command below in the same way.
        if (item.command == MenuCommand::CheckForUpdates) {
            application->addSeparator();
            application->addAction(m_settings);
            application->addSeparator();
            application->addAction(m_quit);
        }
        if (item.command == MenuCommand::ExportPlanJson) {
            file->addSeparator();
            file->addAction(m_closeWindow);
        }
    }
    view->addAction(m_toggleSidebar);
    view->addAction(m_toggleInspector);
}

MenuContext ShellCommands::context() const {
    return context(true);
}

// With weighUncheckedSearches false, an app that is not being checked counts as having unchecked
// searches without the analysis being asked; with true, the analysis decides. An app whose check
// is running gives false in both cases.
MenuContext ShellCommands::context(bool weighUncheckedSearches) const {
    MenuContext context;
    const AnalysisSession& analysis = m_services.analysis();
    MainWindow* window = m_keyWindow ? m_keyWindow() : nullptr;
    context.signedIn = m_services.account().isSignedIn();
    // A set context.window means that there is a key window and that it is signed in. perform()
    // relies on this when it uses the key window without testing it again.
    if (window && window->isSignedIn()) {
        context.window = &window->session().model();
    }
    if (ScreenshotsWindow::isInFront()) {
        const ScreenshotViewerModel& shots = ScreenshotsWindow::sharedModel(m_services);
        context.screenshotsInFront = true;
        context.screenshotsSelecting = shots.selecting();
        context.screenshotsHaveSelection = !shots.selected().isEmpty();
        context.screenshotsSaving = shots.saving();
    }
    context.canCheckForUpdates = m_services.updater().canCheckForUpdates();
    context.analysisRunning = analysis.isRunning();
    context.runningAppKey = analysis.runningAppKey();
    if (context.window) {
        if (const auto app = context.window->selectedApp()) {
            context.hasUncheckedSearches =
                !m_rankCheck->isChecking(app->appId()) &&
                (!weighUncheckedSearches || analysis.hasUncheckedSearches(*app));
        }
    }
    return context;
}

void ShellCommands::keyWindowChanged() {
    // Drops the former window's connection first, so that its model no longer triggers refreshes.
    // On the first call there is none, and disconnecting an empty connection does nothing.
    disconnect(m_windowConnection);
    MainWindow* window = m_keyWindow ? m_keyWindow() : nullptr;
    if (window) {
        // The menus show the window's app, run, section and inspector.
        m_windowConnection = window->session().model().onChangeOf(
            WindowModel::SelectedApp | WindowModel::CurrentRun | WindowModel::Section |
                WindowModel::ShowInspector,
            this, [this] { refresh(); });
    }
    refresh();
}

void ShellCommands::refresh() {
    logRefresh(*this);
    // The rough context errs towards enabled. A disabled QAction ignores its shortcut, so an exact
    // answer that had gone stale could swallow a valid key press; perform() decides with the exact
    // context anyway.
    apply(context(false));
}

void ShellCommands::apply(const MenuContext& now) {
    if (now.screenshotsInFront && !m_followsScreenshots) {
        // The viewer model is made with its window; from then on it lives as long as the
        // services, so one connection serves.
        m_followsScreenshots = true;
        connect(&ScreenshotsWindow::sharedModel(m_services), &Observable::changed, this,
                &ShellCommands::refresh);
    }
    // Title and shortcut are written along with the enabled flag, since both may depend on the
    // context.
    for (const MenuItem& item : menuItems(now)) {
        QAction* action = m_actions.value(item.command);
        action->setText(item.title);
        action->setShortcut(QKeySequence(item.shortcut));
        action->setEnabled(item.enabled);
    }
    MainWindow* window = m_keyWindow ? m_keyWindow() : nullptr;
    m_toggleSidebar->setEnabled(window && window->isSignedIn());
    // Without a window the title falls back to "Hide Sidebar" and the action is disabled; "Show
    // Sidebar" needs a window whose sidebar is hidden.
    m_toggleSidebar->setText(window && !window->sidebarShown() ? QStringLiteral("Show Sidebar")
                                                               : QStringLiteral("Hide Sidebar"));
    m_toggleInspector->setEnabled(now.window != nullptr);
    m_toggleInspector->setText(now.window && !now.window->showInspector()
                                   ? QStringLiteral("Show Inspector")
                                   : QStringLiteral("Hide Inspector"));
}

void ShellCommands::perform(MenuCommand command) {
    // Everything is read again now: the key window and its app may have changed since the menu
    // was drawn.
    const MenuContext now = context();
    // A command that is not in the list counts as disabled, so it ends here too.
    const bool enabled = [&] {
        for (const MenuItem& item : menuItems(now)) {
            if (item.command == command) {
                return item.enabled;
            }
        }
        return false;
    }();
    if (!enabled) {
        return;
    }
    MainWindow* keyWindow = m_keyWindow ? m_keyWindow() : nullptr;
    WindowModel* window = now.window ? &keyWindow->session().model() : nullptr;
    std::shared_ptr<TrackedApp> app;
    if (window && window->selectedApp()) {
        // The app is fetched again from the store's main context by its id. It stays null when no
        // app is selected or the store no longer has it, and a non-null app implies a non-null
        // window.
        app = findTrackedApp(m_services.store().mainContext(), window->selectedApp()->appId());
    }
    switch (command) {
    case MenuCommand::CheckForUpdates:
        fireAndForget(UpdateDialog::checkAndOffer(&m_services.updater(), keyWindow));
        return;
    case MenuCommand::FindKeywordsOrCancel:
        // One command both starts and stops: it cancels when the running analysis is for this
        // window's app, and otherwise starts a search, given a window and an app.
        if (isAnalysingWindowApp(now)) {
            m_services.analysis().cancel();
        } else if (window && app) {
            SessionKeywordActions actions(m_services.analysis(), m_services.defaults());
            window->findKeywords(app, actions);
        }
        return;
    case MenuCommand::CheckRanksNow:
        m_rankCheck->start(app);
        return;
    case MenuCommand::DownloadNewReports:
        if (app) {
            fireAndForget(m_services.asc().syncPerformance(app->appId(), true));
        }
        return;
    case MenuCommand::OpenInAppStore:
        // Without a window, or without a page for its app, the command does nothing.
        if (const auto page = window ? window->appStorePage() : std::nullopt) {
            LinkOpener::open(*page);
        }
        return;
    case MenuCommand::OpenInAppStoreConnect:
        if (const auto page = window ? window->appStoreConnectPage() : std::nullopt) {
            LinkOpener::open(*page);
        }
        return;
    case MenuCommand::ExportPlanJson:
        // Testing the app first also covers the window, which is never null when an app was found.
        if (app && window->currentRun()) {
            exportPlan(keyWindow);
        }
        return;
    case MenuCommand::SaveSelectedScreenshots:
        ScreenshotsWindow::saveSelected(m_services);
        return;
    case MenuCommand::SaveAllScreenshots:
        ScreenshotsWindow::saveAll(m_services);
        return;
    case MenuCommand::RequestFeature:
    case MenuCommand::ReportBug:
        if (!window) {
            // Without a window to hold the sheet, the mail program gets an empty report.
            MailFeedback::send(command == MenuCommand::ReportBug ? FeedbackKind::Bug
                                                                 : FeedbackKind::Feature,
                               MailHandler(), keyWindow);
            return;
        }
        // With a window, feedback goes on to applyToWindow() below, like the commands that have no
        // case of their own.
        break;
    default:
        break;
    }
    // Passes when no app is selected or the selected one was found. If one is selected but gone
    // from the store, the command is dropped rather than applied to a stale app.
    if (window && (!window->selectedApp() || app)) {
        applyToWindow(command, *window);
    }
}

// Needs a non-null window that is signed in and has an app and a run; perform() checks all of this
// before calling.
void ShellCommands::exportPlan(MainWindow* window) {
    WindowModel& model = window->session().model();
    PlanExportDialog::open(m_services, window, model.selectedApp(), model.currentRun());
}

} // namespace vantora
