#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <qcorotask.h>

#include "analysis/CompetitorEntry.h"
#include "appstore/AppStoreRecords.h"
#include "platform/Observable.h"

namespace vantora {

class AnalysisRun;
class AnalysisSession;
class TrackedApp;

// What the Competitors tab of one run adds to the run's stored competitors: the other apps
// Apple shows for the run's main searches and the judging of their kind. One lives per window
// for the run on screen, so it survives switching tabs; showing another run replaces it, and
// the loads of the old one then drop what they find. Widget-free, on the main thread.
class CompetitorsTabState : public Observable {
    Q_OBJECT

public:
    static constexpr int searchLimit = 50;
    static constexpr int moreCap = 50;
    static constexpr int firstShare = 20;
    static constexpr int judgingGroup = 8;

    CompetitorsTabState(QUuid runId, QObject* parent);
    ~CompetitorsTabState() override;

    // The window's state for the run, made when the window holds none for it; the state of any
    // other run the window held goes away.
    static CompetitorsTabState& forRun(QObject& window, const QUuid& runId);
    // The window's state for the run, when it has one.
    static CompetitorsTabState* find(QObject& window, const QUuid& runId);

    QUuid runId() const { return m_runId; }
    const std::optional<QList<CompetitorEntry>>& more() const { return m_more; }
    const QList<ITunesApp>& moreApps() const { return m_moreApps; }
    bool loadingMore() const { return m_loadingMore; }
    bool showAll() const { return m_showAll; }
    const QSet<QString>& judging() const { return m_judging; }

    // The first 20 other apps, or up to 50 once the user asked for all.
    QList<CompetitorEntry> visibleMore() const;
    // Whether the Show More button is offered.
    bool offersShowMore() const;
    // The stored competitors, then every other app: where a selected id finds its entry.
    std::optional<CompetitorEntry> entryFor(const AnalysisRun& run, const QString& id) const;

    // Loads the other apps once and judges the first share; nothing while loaded or loading.
    void startLoadingMore(AnalysisSession& session, const std::shared_ptr<AnalysisRun>& run);
    // Shows every other app and judges those after the first share.
    void showMore(AnalysisSession& session, const std::shared_ptr<AnalysisRun>& run);

    // The other apps among the ranked ones: known ids dropped, at most 50, each with its
    // stored verdict.
    static QList<ITunesApp> otherApps(const QList<ITunesApp>& ranked, const QSet<QString>& known);

private:
    static QCoro::Task<void> loadMore(QPointer<CompetitorsTabState> state,
                                      QPointer<AnalysisSession> session,
                                      std::weak_ptr<AnalysisRun> run, QUuid runId,
                                      QStringList seeds, QString storefront,
                                      QSet<QString> known);
    static QCoro::Task<void> judgeKinds(QPointer<CompetitorsTabState> state,
                                        QPointer<AnalysisSession> session,
                                        std::weak_ptr<AnalysisRun> run, QUuid runId,
                                        QList<ITunesApp> apps);
    // The run again after a wait, when it and this state are still the ones the task began on.
    static std::shared_ptr<AnalysisRun> stillCurrent(const QPointer<CompetitorsTabState>& state,
                                                     const std::weak_ptr<AnalysisRun>& run,
                                                     const QUuid& runId);

    QUuid m_runId;
    std::optional<QList<CompetitorEntry>> m_more;
    QList<ITunesApp> m_moreApps;
    bool m_loadingMore = false;
    bool m_showAll = false;
    QSet<QString> m_judging;
};

} // namespace vantora
