#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace vantora {

class WindowModel;

// Every command the menu bar offers beyond the standard ones, in menu order.
enum class MenuCommand {
    CheckForUpdates,
    RequestFeature,
    ReportBug,
    AddApp,
    SaveSelectedScreenshots,
    SaveAllScreenshots,
    ExportKeywordsCsv,
    ExportPlanJson,
    ShowPlan,
    ShowKeywords,
    ShowRankings,
    ShowCompetitors,
    ShowPerformance,
    Explore,
    Watch,
    FindKeywordsOrCancel,
    CheckRanksNow,
    DownloadNewReports,
    AddSearches,
    GetInfo,
    OpenInAppStore,
    OpenInAppStoreConnect,
    RemoveApp,
};

// The menus the commands sit in.
enum class MenuName {
    Application,
    File,
    View,
    App,
    Help,
};

// What the commands' titles and enabled states follow: the key main window's model (none when
// no main window is key or nobody is signed in) and the shared sessions' observed state.
struct MenuContext {
    const WindowModel* window = nullptr;
    bool canCheckForUpdates = false;
    bool screenshotsInFront = false;
    bool screenshotsSelecting = false;
    bool screenshotsHaveSelection = false;
    bool screenshotsSaving = false;
    bool analysisRunning = false;
    std::optional<QString> runningAppKey;
    // For the window's app: a followed search without today's rank, and no check under way.
    bool hasUncheckedSearches = false;
    bool signedIn = false;
};

// One command as the menu shows it now.
struct MenuItem {
    MenuCommand command;
    MenuName menu;
    QString title;
    // In QKeySequence's portable form ("Ctrl+Shift+R"); empty for none.
    QString shortcut;
    bool enabled = false;
    // A separator follows this item.
    bool separatorAfter = false;
};

// The commands with their present titles, shortcuts and enabled states, in menu order.
QList<MenuItem> menuItems(const MenuContext& context);

// Whether the window's app is the one being analysed, which turns Find Keywords into Cancel.
bool isAnalysingWindowApp(const MenuContext& context);

} // namespace vantora
