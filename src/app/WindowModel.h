#pragma once

#include <memory>
#include <utility>
#include <optional>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include "app/RunTab.h"
#include "platform/Observable.h"
#include "platform/RefreshLog.h"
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
    // One bit per property, so that a view hears only of what it shows.
    enum Property : quint32 {
        Section = 1u << 0,
        SelectedApp = 1u << 1,
        ShowAddApp = 1u << 2,
        PendingLink = 1u << 3,
        AddAppFrom = 1u << 4,
        PendingRemoval = 1u << 5,
        ShowInspector = 1u << 6,
        DetailEnd = 1u << 7,
        Filter = 1u << 8,
        ShowInfo = 1u << 9,
        ShowAddSearches = 1u << 10,
        ShowJudgeSearches = 1u << 11,
        Feedback = 1u << 12,
        ShowExporter = 1u << 13,
        CurrentRun = 1u << 14,
        WindowWidth = 1u << 15,
        SidebarWidth = 1u << 16,
        SidebarVisible = 1u << 17,
        KeywordSelection = 1u << 18,
        CompetitorSelection = 1u << 19,
        ConfirmFindKeywords = 1u << 20,
        Exploring = 1u << 21,
        ExplorationID = 1u << 22,
        ExploreSelection = 1u << 23,
        ExploreCompareWith = 1u << 24,
        PendingExplorationRemoval = 1u << 25,
        Watching = 1u << 26,
        WatchID = 1u << 27,
        AddAppToWatch = 1u << 28,
        PendingUnwatch = 1u << 29,
    };
    Q_DECLARE_FLAGS(Properties, Property)
    Q_FLAG(Properties)
    // What contentWidth() and trailingRoom() are made of.
    static constexpr Properties ContentWidth{WindowWidth, SidebarWidth, SidebarVisible};
    static constexpr Properties TrailingRoom{WindowWidth, DetailEnd};

    explicit WindowModel(QObject* parent = nullptr);
    ~WindowModel() override;

    RunTab section() const { return m_section; }
    // A new section starts with an empty search field.
    void setSection(RunTab value);
    std::shared_ptr<TrackedApp> selectedApp() const { return m_selectedApp; }
    void setSelectedApp(std::shared_ptr<TrackedApp> value) { set(SelectedApp, m_selectedApp, std::move(value)); }
    bool showAddApp() const { return m_showAddApp; }
    void setShowAddApp(bool value) { set(ShowAddApp, m_showAddApp, value); }
    std::optional<QString> pendingLink() const { return m_pendingLink; }
    void setPendingLink(const std::optional<QString>& value) { set(PendingLink, m_pendingLink, value); }
    std::optional<AddAppSource> addAppSource() const { return m_addAppSource; }
    void setAddAppSource(std::optional<AddAppSource> value) { set(AddAppFrom, m_addAppSource, value); }
    std::shared_ptr<TrackedApp> pendingRemoval() const { return m_pendingRemoval; }
    void setPendingRemoval(std::shared_ptr<TrackedApp> value) { set(PendingRemoval, m_pendingRemoval, std::move(value)); }
    bool showInspector() const { return m_showInspector; }
    void setShowInspector(bool value) { set(ShowInspector, m_showInspector, value); }
    std::optional<double> detailEnd() const { return m_detailEnd; }
    void setDetailEnd(std::optional<double> value) { set(DetailEnd, m_detailEnd, value); }
    QString filter() const { return m_filter; }
    void setFilter(const QString& value) { set(Filter, m_filter, value); }
    bool showInfo() const { return m_showInfo; }
    void setShowInfo(bool value) { set(ShowInfo, m_showInfo, value); }
    bool showAddSearches() const { return m_showAddSearches; }
    void setShowAddSearches(bool value) { set(ShowAddSearches, m_showAddSearches, value); }
    bool showJudgeSearches() const { return m_showJudgeSearches; }
    void setShowJudgeSearches(bool value) { set(ShowJudgeSearches, m_showJudgeSearches, value); }
    std::optional<FeedbackKind> feedback() const { return m_feedback; }
    void setFeedback(std::optional<FeedbackKind> value) { set(Feedback, m_feedback, value); }
    bool showExporter() const { return m_showExporter; }
    void setShowExporter(bool value) { set(ShowExporter, m_showExporter, value); }
    std::shared_ptr<AnalysisRun> currentRun() const { return m_currentRun; }
    // The searches and the competitor chosen belong to the run shown: another run, of this app
    // or of another, starts with none chosen.
    void setCurrentRun(std::shared_ptr<AnalysisRun> value);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double value) { set(WindowWidth, m_windowWidth, value); }
    double sidebarWidth() const { return m_sidebarWidth; }
    void setSidebarWidth(double value) { set(SidebarWidth, m_sidebarWidth, value); }
    bool sidebarVisible() const { return m_sidebarVisible; }
    void setSidebarVisible(bool value) { set(SidebarVisible, m_sidebarVisible, value); }
    QSet<QUuid> keywordSelection() const { return m_keywordSelection; }
    void setKeywordSelection(const QSet<QUuid>& value) { set(KeywordSelection, m_keywordSelection, value); }
    std::optional<QString> competitorSelection() const { return m_competitorSelection; }
    void setCompetitorSelection(const std::optional<QString>& value) { set(CompetitorSelection, m_competitorSelection, value); }
    std::shared_ptr<TrackedApp> confirmFindKeywords() const { return m_confirmFindKeywords; }
    void setConfirmFindKeywords(std::shared_ptr<TrackedApp> value) { set(ConfirmFindKeywords, m_confirmFindKeywords, std::move(value)); }
    bool exploring() const { return m_exploring; }
    void setExploring(bool value) { set(Exploring, m_exploring, value); }
    std::optional<QUuid> explorationID() const { return m_explorationID; }
    // Another exploration starts with no searches chosen.
    void setExplorationID(std::optional<QUuid> value);
    QSet<QString> exploreSelection() const { return m_exploreSelection; }
    void setExploreSelection(const QSet<QString>& value) { set(ExploreSelection, m_exploreSelection, value); }
    std::optional<QString> exploreCompareWith() const { return m_exploreCompareWith; }
    void setExploreCompareWith(const std::optional<QString>& value) { set(ExploreCompareWith, m_exploreCompareWith, value); }
    std::shared_ptr<Exploration> pendingExplorationRemoval() const { return m_pendingExplorationRemoval; }
    void setPendingExplorationRemoval(std::shared_ptr<Exploration> value) { set(PendingExplorationRemoval, m_pendingExplorationRemoval, std::move(value)); }
    bool watching() const { return m_watching; }
    void setWatching(bool value) { set(Watching, m_watching, value); }
    std::optional<QString> watchID() const { return m_watchID; }
    void setWatchID(const std::optional<QString>& value) { set(WatchID, m_watchID, value); }
    bool addAppToWatch() const { return m_addAppToWatch; }
    void setAddAppToWatch(bool value) { set(AddAppToWatch, m_addAppToWatch, value); }
    std::optional<WatchedApp> pendingUnwatch() const { return m_pendingUnwatch; }
    void setPendingUnwatch(const std::optional<WatchedApp>& value) { set(PendingUnwatch, m_pendingUnwatch, value); }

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

    // Calls slot on receiver after each change that touches one of properties: a batch is one
    // call, told just before changed(). Each call names the receiver on the refresh channel, so
    // that every follower a change reaches is seen there, whether or not it logs itself.
    template<typename Slot>
    QMetaObject::Connection onChangeOf(Properties properties, const QObject* receiver, Slot slot) {
        return connect(this, &WindowModel::propertiesChanged, receiver,
                       [properties, receiver, slot = std::move(slot)](Properties changed) {
                           if (changed.testAnyFlags(properties)) {
                               logRefresh(*receiver);
                               slot();
                           }
                       });
    }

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

signals:
    // The properties that changed since the last notice; each changed() follows one.
    void propertiesChanged(vantora::WindowModel::Properties properties);

private:
    template<typename T, typename V>
    bool set(Property property, T& member, V&& value) {
        if (member == value) {
            return false;
        }
        m_unannounced |= property;
        return setIfChanged(member, std::forward<V>(value));
    }
    void announceProperties();

    Properties m_unannounced;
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

Q_DECLARE_OPERATORS_FOR_FLAGS(WindowModel::Properties)

} // namespace vantora
