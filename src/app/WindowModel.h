#pragma once

#include <memory>
#include <utility>
#include <optional>

#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include "app/RunTab.h"
#include "platform/Observable.h"
#include "tracking/WatchedApp.h"

namespace vantora {

class AnalysisRun;
class Exploration;
class TrackedApp;

// Which way the Add App sheet opens.
enum class AddAppSource {
    Connect,
    Link,
};

// The kind of feedback the user is writing.
enum class FeedbackKind {
    Feature,
    Bug,
};

// Starts a keyword analysis of an app in its own storefront with the saved settings; the
// analysis session does it, the window only asks.
class KeywordAnalysisStarter {
public:
    virtual ~KeywordAnalysisStarter() = default;
    virtual void findKeywords(std::shared_ptr<TrackedApp> app) = 0;
};

// The navigation and presentation state of one main window. Stored models are compared by
// identity: the store keeps one object per row.
class WindowModel : public Observable {
    Q_OBJECT

public:
    explicit WindowModel(QObject* parent = nullptr);
    ~WindowModel() override;

    RunTab section() const { return m_section; }
    void setSection(RunTab value) { setIfChanged(m_section, value); }
    std::shared_ptr<TrackedApp> selectedApp() const { return m_selectedApp; }
    void setSelectedApp(std::shared_ptr<TrackedApp> value) { setIfChanged(m_selectedApp, std::move(value)); }
    bool showAddApp() const { return m_showAddApp; }
    void setShowAddApp(bool value) { setIfChanged(m_showAddApp, value); }
    std::optional<QString> pendingLink() const { return m_pendingLink; }
    void setPendingLink(const std::optional<QString>& value) { setIfChanged(m_pendingLink, value); }
    std::optional<AddAppSource> addAppSource() const { return m_addAppSource; }
    void setAddAppSource(std::optional<AddAppSource> value) { setIfChanged(m_addAppSource, value); }
    std::shared_ptr<TrackedApp> pendingRemoval() const { return m_pendingRemoval; }
    void setPendingRemoval(std::shared_ptr<TrackedApp> value) { setIfChanged(m_pendingRemoval, std::move(value)); }
    bool showInspector() const { return m_showInspector; }
    void setShowInspector(bool value) { setIfChanged(m_showInspector, value); }
    std::optional<double> detailEnd() const { return m_detailEnd; }
    void setDetailEnd(std::optional<double> value) { setIfChanged(m_detailEnd, value); }
    QString filter() const { return m_filter; }
    void setFilter(const QString& value) { setIfChanged(m_filter, value); }
    bool showInfo() const { return m_showInfo; }
    void setShowInfo(bool value) { setIfChanged(m_showInfo, value); }
    bool showAddSearches() const { return m_showAddSearches; }
    void setShowAddSearches(bool value) { setIfChanged(m_showAddSearches, value); }
    bool showJudgeSearches() const { return m_showJudgeSearches; }
    void setShowJudgeSearches(bool value) { setIfChanged(m_showJudgeSearches, value); }
    std::optional<FeedbackKind> feedback() const { return m_feedback; }
    void setFeedback(std::optional<FeedbackKind> value) { setIfChanged(m_feedback, value); }
    bool showExporter() const { return m_showExporter; }
    void setShowExporter(bool value) { setIfChanged(m_showExporter, value); }
    std::shared_ptr<AnalysisRun> currentRun() const { return m_currentRun; }
    void setCurrentRun(std::shared_ptr<AnalysisRun> value) { setIfChanged(m_currentRun, std::move(value)); }
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double value) { setIfChanged(m_windowWidth, value); }
    double sidebarWidth() const { return m_sidebarWidth; }
    void setSidebarWidth(double value) { setIfChanged(m_sidebarWidth, value); }
    bool sidebarVisible() const { return m_sidebarVisible; }
    void setSidebarVisible(bool value) { setIfChanged(m_sidebarVisible, value); }
    QSet<QUuid> keywordSelection() const { return m_keywordSelection; }
    void setKeywordSelection(const QSet<QUuid>& value) { setIfChanged(m_keywordSelection, value); }
    std::optional<QString> competitorSelection() const { return m_competitorSelection; }
    void setCompetitorSelection(const std::optional<QString>& value) { setIfChanged(m_competitorSelection, value); }
    std::shared_ptr<TrackedApp> confirmFindKeywords() const { return m_confirmFindKeywords; }
    void setConfirmFindKeywords(std::shared_ptr<TrackedApp> value) { setIfChanged(m_confirmFindKeywords, std::move(value)); }
    bool exploring() const { return m_exploring; }
    void setExploring(bool value) { setIfChanged(m_exploring, value); }
    std::optional<QUuid> explorationID() const { return m_explorationID; }
    void setExplorationID(std::optional<QUuid> value) { setIfChanged(m_explorationID, value); }
    QSet<QString> exploreSelection() const { return m_exploreSelection; }
    void setExploreSelection(const QSet<QString>& value) { setIfChanged(m_exploreSelection, value); }
    std::optional<QString> exploreCompareWith() const { return m_exploreCompareWith; }
    void setExploreCompareWith(const std::optional<QString>& value) { setIfChanged(m_exploreCompareWith, value); }
    std::shared_ptr<Exploration> pendingExplorationRemoval() const { return m_pendingExplorationRemoval; }
    void setPendingExplorationRemoval(std::shared_ptr<Exploration> value) { setIfChanged(m_pendingExplorationRemoval, std::move(value)); }
    bool watching() const { return m_watching; }
    void setWatching(bool value) { setIfChanged(m_watching, value); }
    std::optional<QString> watchID() const { return m_watchID; }
    void setWatchID(const std::optional<QString>& value) { setIfChanged(m_watchID, value); }
    bool addAppToWatch() const { return m_addAppToWatch; }
    void setAddAppToWatch(bool value) { setIfChanged(m_addAppToWatch, value); }
    std::optional<WatchedApp> pendingUnwatch() const { return m_pendingUnwatch; }
    void setPendingUnwatch(const std::optional<WatchedApp>& value) { setIfChanged(m_pendingUnwatch, value); }

    // Shows an app in the app mode.
    void open(std::shared_ptr<TrackedApp> app);
    // Shows a section of the selected app in the app mode.
    void show(RunTab tab);
    // The explore mode, on the given exploration or on the one shown last.
    void openExploration(std::optional<QUuid> id);
    // The explore mode on the page that starts a new exploration.
    void newExploration();
    // The watch mode, on the given watched app or on the one shown last.
    void openWatch(std::optional<QString> id);
    void addApp(std::optional<AddAppSource> source);
    // Asks first when the app already has a run in its own storefront; otherwise starts at once.
    void findKeywords(std::shared_ptr<TrackedApp> app, KeywordAnalysisStarter& starter);

    // The sign-in screens' add-app callback: the link is in place before the sheet opens.
    void addAppWithLink(std::optional<AddAppSource> source, std::optional<QString> link);
    // The sign-in screens' select-app callback: the app on its Plan section.
    void selectOnPlan(std::shared_ptr<TrackedApp> app);
    // The Add App sheet closed, however: the next opening starts without a prefilled link, tab
    // or watch choice.
    void addAppSheetClosed();
    // The Add App sheet added an app to the watch list: shown in the watch mode.
    void showWatched(const WatchedApp& app);

    double contentWidth() const;
    double trailingRoom() const;

    // The pages the App menu opens for the selected app; absent without one or when no web
    // address can be formed.
    std::optional<QUrl> appStorePage() const;
    std::optional<QUrl> appStoreConnectPage() const;

    // The app, if any, this model refers to anywhere; false once it is forgotten.
    bool refersTo(const TrackedApp& app) const;
    // Forgets a deleted app everywhere, selecting fallback when it was the selected one.
    void forgetApp(const TrackedApp& app, std::shared_ptr<TrackedApp> fallback);

private:
    RunTab m_section = RunTab::Plan;
    std::shared_ptr<TrackedApp> m_selectedApp;
    bool m_showAddApp = false;
    std::optional<QString> m_pendingLink;
    std::optional<AddAppSource> m_addAppSource;
    std::shared_ptr<TrackedApp> m_pendingRemoval;
    bool m_showInspector = true;
    std::optional<double> m_detailEnd;
    QString m_filter;
    bool m_showInfo = false;
    bool m_showAddSearches = false;
    bool m_showJudgeSearches = false;
    std::optional<FeedbackKind> m_feedback;
    bool m_showExporter = false;
    std::shared_ptr<AnalysisRun> m_currentRun;
    double m_windowWidth = 1360;
    double m_sidebarWidth = 252;
    bool m_sidebarVisible = true;
    QSet<QUuid> m_keywordSelection;
    std::optional<QString> m_competitorSelection;
    std::shared_ptr<TrackedApp> m_confirmFindKeywords;
    bool m_exploring = false;
    std::optional<QUuid> m_explorationID;
    QSet<QString> m_exploreSelection;
    std::optional<QString> m_exploreCompareWith;
    std::shared_ptr<Exploration> m_pendingExplorationRemoval;
    bool m_watching = false;
    std::optional<QString> m_watchID;
    bool m_addAppToWatch = false;
    std::optional<WatchedApp> m_pendingUnwatch;
};

} // namespace vantora
