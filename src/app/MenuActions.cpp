/*
 * Turns a menu command into calls on the window's model and tells the caller whether it was dealt
 * with. Commands that need a selected app or a current run test for it here, at the moment of the
 * call, and return false with the model unchanged when it is missing. The same false answers the
 * commands this code leaves to its caller, so the result alone does not tell the two cases apart.
 */
#include "app/MenuActions.h"

#include "app/WindowModel.h"

namespace vantora {

namespace {

bool showSection(WindowModel& window, RunTab tab) {
    if (!window.selectedApp()) {
        return false;
    }
    window.show(tab);
    return true;
}

} // namespace

bool applyToWindow(MenuCommand command, WindowModel& window) {
    switch (command) {
    case MenuCommand::RequestFeature:
        window.setFeedback(FeedbackKind::Feature);
        return true;
    case MenuCommand::ReportBug:
        window.setFeedback(FeedbackKind::Bug);
        return true;
    case MenuCommand::AddApp:
        window.addApp(std::nullopt);
        return true;
    case MenuCommand::ExportKeywordsCsv:
        if (!window.currentRun()) {
            return false;
        }
        window.setShowExporter(true);
        return true;
    case MenuCommand::ShowPlan:
        return showSection(window, RunTab::Plan);
    case MenuCommand::ShowKeywords:
        return showSection(window, RunTab::Keywords);
    case MenuCommand::ShowRankings:
        return showSection(window, RunTab::Rankings);
    case MenuCommand::ShowCompetitors:
        return showSection(window, RunTab::Competitors);
    case MenuCommand::ShowPerformance:
        return showSection(window, RunTab::Performance);
    case MenuCommand::Explore:
        window.openExploration(std::nullopt);
        return true;
    case MenuCommand::Watch:
        window.openWatch(std::nullopt);
        return true;
    case MenuCommand::AddSearches:
        if (!window.selectedApp()) {
            return false;
        }
        // The command follows the section in front. On Keywords it opens the judging sheet in
        // place; from any other section, such as Plan, it first moves to Rankings and then opens
        // the sheet for adding searches.
        if (window.section() == RunTab::Keywords) {
            window.setShowJudgeSearches(true);
        } else {
            window.show(RunTab::Rankings);
            window.setShowAddSearches(true);
        }
        return true;
    case MenuCommand::GetInfo:
        if (!window.selectedApp()) {
            return false;
        }
        window.setShowInfo(true);
        return true;
    case MenuCommand::RemoveApp:
        if (!window.selectedApp()) {
            return false;
        }
        // Only marks the app as pending; nothing is deleted at this point.
        window.setPendingRemoval(window.selectedApp());
        return true;
    // Spelled out rather than covered by a default, so a compiler that warns about unhandled
    // enumerators can point at a newly added command.
    case MenuCommand::CheckForUpdates:
    case MenuCommand::SaveSelectedScreenshots:
    case MenuCommand::SaveAllScreenshots:
    case MenuCommand::ExportPlanJson:
    case MenuCommand::FindKeywordsOrCancel:
    case MenuCommand::CheckRanksNow:
    case MenuCommand::DownloadNewReports:
    case MenuCommand::OpenInAppStore:
    case MenuCommand::OpenInAppStoreConnect:
        return false;
    }
    return false;
}

} // namespace vantora
