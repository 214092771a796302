/*
 * Builds the whole list of menu items afresh from a snapshot of the window and session state. The
 * conditions several items share are worked out first, each allowing for a missing window or app,
 * and the items are then appended in the order they are shown. Nothing is kept between calls, so a
 * title or enabled state changes only when the list is built again.
 */
#include "app/MenuCommands.h"

#include "app/RunTab.h"
#include "app/WindowModel.h"
#include "model/TrackedApp.h"

namespace vantora {

// A missing window gives a null app, and the key is tested before it is dereferenced, so the order
// of these conditions matters. An analysis of another app gives false.
bool isAnalysingWindowApp(const MenuContext& context) {
    const auto app = context.window ? context.window->selectedApp() : nullptr;
    return context.analysisRunning && app && context.runningAppKey &&
           *context.runningAppKey == app->appId();
}

QList<MenuItem> menuItems(const MenuContext& context) {
    const WindowModel* window = context.window;
    const auto app = window ? window->selectedApp() : nullptr;
    const bool hasWindow = window != nullptr;
    const bool hasApp = app != nullptr;
    const bool hasRun = hasWindow && window->currentRun() != nullptr;
    const bool connected = hasApp && app->ascConnected();
    const bool analysing = isAnalysingWindowApp(context);
    const bool onKeywords = hasWindow && window->section() == RunTab::Keywords;
    // Away from Keywords a selected app is enough. On Keywords the command also needs a run, a
    // signed-in user and no analysis under way for any app. So while an analysis runs, the item is
    // enabled on Plan but disabled on Keywords.
    const bool addSearches =
        hasApp && (!onKeywords || (hasRun && !context.analysisRunning && context.signedIn));

    using C = MenuCommand;
    using M = MenuName;
    QList<MenuItem> items = {
        {C::CheckForUpdates, M::Application, QStringLiteral("Check for Updates…"), {},
         context.canCheckForUpdates},
        {C::RequestFeature, M::Help, QStringLiteral("Request a Feature…"), {}, true},
        {C::ReportBug, M::Help, QStringLiteral("Report a Bug…"), {}, true},
        {C::AddApp, M::File, QStringLiteral("Add App…"), QStringLiteral("Ctrl+N"), hasWindow},
        {C::SaveSelectedScreenshots, M::File, QStringLiteral("Save Selected Screenshots…"),
         QStringLiteral("Ctrl+S"),
         context.screenshotsInFront && context.screenshotsSelecting &&
             context.screenshotsHaveSelection && !context.screenshotsSaving},
        {C::SaveAllScreenshots, M::File, QStringLiteral("Save All Screenshots…"),
         QStringLiteral("Ctrl+Shift+S"), context.screenshotsInFront && !context.screenshotsSaving},
        {C::ExportKeywordsCsv, M::File, QStringLiteral("Export Keywords as CSV…"),
         QStringLiteral("Ctrl+Shift+E"), hasRun},
        {C::ExportPlanJson, M::File, QStringLiteral("Export Plan as JSON…"),
         QStringLiteral("Ctrl+Alt+Shift+E"), hasRun},
    };
    const QList<std::pair<C, RunTab>> sections = {
        {C::ShowPlan, RunTab::Plan},
        {C::ShowKeywords, RunTab::Keywords},
        {C::ShowRankings, RunTab::Rankings},
        {C::ShowCompetitors, RunTab::Competitors},
        {C::ShowPerformance, RunTab::Performance},
    };
    // Numbers the sections by their place in the list: Plan gets Ctrl+1 and Performance Ctrl+5.
    // Explore and Watch below hold Ctrl+6 and Ctrl+7 as fixed text, so a sixth section here would
    // clash with Explore unless those move too.
    int key = 1;
    for (const auto& [command, tab] : sections) {
        items.append({command, M::View, runTabTitle(tab), QStringLiteral("Ctrl+%1").arg(key++),
                      hasApp});
    }
    items.append({C::Explore, M::View, QStringLiteral("Explore"), QStringLiteral("Ctrl+6"), hasWindow});
    items.append({C::Watch, M::View, QStringLiteral("Watch"), QStringLiteral("Ctrl+7"), hasWindow,
                  true});
    // Both branches add the same command at the same place, so whoever performs it has to find out
    // which of the two meanings applies. When the analysis belongs to another app, the item keeps
    // its Find Keywords title but is disabled, as analysisRunning covers every app.
    if (analysing) {
        items.append({C::FindKeywordsOrCancel, M::App, QStringLiteral("Cancel Analysis"),
                      QStringLiteral("Ctrl+."), true});
    } else {
        items.append({C::FindKeywordsOrCancel, M::App, QStringLiteral("Find Keywords…"),
                      QStringLiteral("Ctrl+R"), hasApp && !context.analysisRunning});
    }
    items.append({C::CheckRanksNow, M::App, QStringLiteral("Check Ranks Now"),
                  QStringLiteral("Ctrl+Shift+R"), hasApp && context.hasUncheckedSearches});
    items.append({C::DownloadNewReports, M::App, QStringLiteral("Download New Reports"),
                  QStringLiteral("Ctrl+Alt+R"), connected});
    items.append({C::AddSearches, M::App, QStringLiteral("Add Searches…"), {}, addSearches, true});
    items.append({C::GetInfo, M::App, QStringLiteral("Get Info"), QStringLiteral("Ctrl+I"), hasApp});
    items.append({C::OpenInAppStore, M::App, QStringLiteral("Open in App Store"), {}, hasApp});
    items.append({C::OpenInAppStoreConnect, M::App, QStringLiteral("Open in App Store Connect"), {},
                  connected, true});
    items.append({C::RemoveApp, M::App, QStringLiteral("Remove App…"), {}, hasApp});
    return items;
}

} // namespace vantora
