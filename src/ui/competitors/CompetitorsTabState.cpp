/*
 * Holds, for one analysis run, the other apps found for its searches and the progress of judging
 * them. A state is a child of its window, and a window keeps it for one run at a time.
 * startLoadingMore searches once, publishes the ranked apps and has the first share judged;
 * showMore reveals the rest and has those judged too. The tasks hold only weak references to the
 * state, session and run, and check them again after each wait, because any of them may be gone or
 * replaced by then. Verdicts go both into the run and into the list on screen.
 */
#include "ui/competitors/CompetitorsTabState.h"

#include <algorithm>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/AppStoreClient.h"
#include "appstore/SearchedApp.h"
#include "model/AnalysisRun.h"
#include "model/CompetitorApp.h"

namespace vantora {

namespace {

QString tabStateAppId(const ITunesApp& app) {
    // Entries, known ids and verdicts are all keyed by this text form of the track id, so lookups
    // must go through it.
    return QString::number(app.trackId);
}

// Missing facts become empty values, not a reason to skip the app. The seller falls back to the
// artist name, then to an empty text.
CompetitorApp tabStateJudgingRecord(const ITunesApp& app) {
    return CompetitorApp(tabStateAppId(app), app.trackName,
                         app.sellerName.value_or(app.artistName.value_or(QString())),
                         app.genres.value_or(QStringList()), app.description.value_or(QString()),
                         app.userRatingCount.value_or(0), 0, 999, std::nullopt);
}

// Most searches first, then the best position, then the most ratings.
void tabStateSortRanked(QList<SearchedApp>& ranked) {
    std::stable_sort(ranked.begin(), ranked.end(), [](const SearchedApp& a, const SearchedApp& b) {
        if (a.hits != b.hits) {
            return a.hits > b.hits;
        }
        if (a.bestRank != b.bestRank) {
            return a.bestRank < b.bestRank;
        }
        return a.app.userRatingCount.value_or(0) > b.app.userRatingCount.value_or(0);
    });
}

} // namespace

CompetitorsTabState::CompetitorsTabState(QUuid runId, QObject* parent)
    : Observable(parent)
    , m_runId(runId) {}

CompetitorsTabState::~CompetitorsTabState() = default;

// Searches direct children only, because forRun makes the window itself the parent. Gives null
// when the window has no state for the run.
CompetitorsTabState* CompetitorsTabState::find(QObject& window, const QUuid& runId) {
    const auto states = window.findChildren<CompetitorsTabState*>(Qt::FindDirectChildrenOnly);
    for (CompetitorsTabState* state : states) {
        if (state->runId() == runId) {
            return state;
        }
    }
    return nullptr;
}

// Returns the window's state for the run, creating it when needed. The window owns it, so callers
// must not delete it, and a reference to another run's state is invalid after this call.
CompetitorsTabState& CompetitorsTabState::forRun(QObject& window, const QUuid& runId) {
    if (CompetitorsTabState* state = find(window, runId)) {
        return *state;
    }
    // Another run's apps and verdicts must never show under this run.
    const auto others = window.findChildren<CompetitorsTabState*>(Qt::FindDirectChildrenOnly);
    for (CompetitorsTabState* other : others) {
        // The list is a copy, so deleting a child does not disturb the loop. Deletion also clears
        // the QPointers in running tasks, which then end at their next stillCurrent check.
        delete other;
    }
    return *new CompetitorsTabState(runId, &window);
}

QList<CompetitorEntry> CompetitorsTabState::visibleMore() const {
    if (!m_more) {
        return {};
    }
    // mid stops at the end of the list, so fewer apps than the limit simply give all there are.
    return m_more->mid(0, m_showAll ? moreCap : firstShare);
}

bool CompetitorsTabState::offersShowMore() const {
    // The offer waits until loading and judging have both ended, and needs more apps than the
    // first share already shows.
    return !m_loadingMore && m_judging.isEmpty() && m_more && !m_showAll &&
           m_more->size() > firstShare;
}

// The run's stored entries come before the apps found later, so if both hold the id, the stored
// one is returned.
std::optional<CompetitorEntry> CompetitorsTabState::entryFor(const AnalysisRun& run,
                                                             const QString& id) const {
    QList<CompetitorEntry> all = CompetitorEntry::entries(run);
    if (m_more) {
        all.append(*m_more);
    }
    for (const CompetitorEntry& entry : all) {
        if (entry.id == id) {
            return entry;
        }
    }
    return std::nullopt;
}

QList<ITunesApp> CompetitorsTabState::otherApps(const QList<ITunesApp>& ranked,
                                                const QSet<QString>& known) {
    QList<ITunesApp> others;
    for (const ITunesApp& app : ranked) {
        if (!known.contains(tabStateAppId(app))) {
            others.append(app);
        }
    }
    // The cap is applied after the known apps are removed, so they do not use up places. The order
    // of ranked is kept, which leaves the best ones.
    return others.mid(0, moreCap);
}

void CompetitorsTabState::startLoadingMore(AnalysisSession& session,
                                           const std::shared_ptr<AnalysisRun>& run) {
    // A filled m_more means the search is done, even if its list is empty, so repeated calls start
    // nothing. A run other than this state's own is refused.
    if (m_loadingMore || m_more || !run || run->id() != m_runId) {
        return;
    }
    // Raised before the task starts, so a second call during the search returns at the check
    // above.
    setIfChanged(m_loadingMore, true);
    QSet<QString> known;
    for (const CompetitorEntry& entry : CompetitorEntry::entries(*run)) {
        known.insert(entry.id);
    }
    const std::optional<Listing> listing = run->listing();
    // The user's own app turns up in its own searches and must not be listed as a competitor.
    known.insert(listing ? listing->appId : QString());
    // The seeds, storefront and ids are passed by value, so the task can go on without the run
    // while it waits. Nobody awaits it here; it reports through the state.
    loadMore(this, &session, run, m_runId, run->seeds(), run->storefront(), known);
}

void CompetitorsTabState::showMore(AnalysisSession& session,
                                   const std::shared_ptr<AnalysisRun>& run) {
    if (!run || run->id() != m_runId) {
        return;
    }
    setIfChanged(m_showAll, true);
    // The first share was handed to judging by loadMore, so only the apps after it are passed on.
    judgeKinds(this, &session, run, m_runId, m_moreApps.mid(firstShare));
}

// Gives a strong pointer to the run if state and run both still exist, the run is not deleted and
// both carry the expected id; null otherwise. Tasks call it after each wait before they touch
// either one.
std::shared_ptr<AnalysisRun> CompetitorsTabState::stillCurrent(
    const QPointer<CompetitorsTabState>& state, const std::weak_ptr<AnalysisRun>& run,
    const QUuid& runId) {
    std::shared_ptr<AnalysisRun> current = run.lock();
    if (!state || !current || current->isDeleted() || current->id() != runId ||
        state->runId() != runId) {
        return nullptr;
    }
    return current;
}

// Searches, ranks and publishes the other apps, then has the first share judged. Works on copies
// and weak references, as the window may move to another run during the search.
QCoro::Task<void> CompetitorsTabState::loadMore(QPointer<CompetitorsTabState> state,
                                                QPointer<AnalysisSession> session,
                                                std::weak_ptr<AnalysisRun> run, QUuid runId,
                                                QStringList seeds, QString storefront,
                                                QSet<QString> known) {
    QList<SearchedApp> ranked;
    try {
        if (session) {
            auto searching = session->lookupClient().appsForSearches(seeds, storefront.toLower(),
                                                                     searchLimit);
            ranked = co_await std::move(searching);
        }
    } catch (...) {
        // A failed search costs only the other apps; the stored competitors still show.
        ranked.clear();
    }
    const std::shared_ptr<AnalysisRun> current = stillCurrent(state, run, runId);
    if (!current || !session) {
        // A surviving state must not be left loading. m_more stays unset here, so a later
        // startLoadingMore can try again.
        if (state && state->runId() == runId) {
            state->setIfChanged(state->m_loadingMore, false);
        }
        co_return;
    }
    // Has to come before otherApps, which cuts the list from the end.
    tabStateSortRanked(ranked);
    QHash<QString, int> hits;
    QList<ITunesApp> apps;
    for (const SearchedApp& found : ranked) {
        apps.append(found.app);
        // otherApps hands back plain apps without their hit counts, so these are kept aside by id.
        hits.insert(tabStateAppId(found.app), found.hits);
    }
    apps = otherApps(apps, known);
    session->appInfo().seed(apps);
    const QMap<QString, double> kinds = current->competitorKinds();
    QList<CompetitorEntry> entries;
    for (const ITunesApp& app : apps) {
        const QString id = tabStateAppId(app);
        CompetitorEntry entry{id, app.trackName, std::nullopt, hits.value(id),
                              app.userRatingCount.value_or(0)};
        // Verdicts the run already holds are reused. An app without one keeps an empty sameKind,
        // which shows as unjudged and not as 0.
        if (kinds.contains(id)) {
            entry.sameKind = kinds.value(id);
        }
        entries.append(entry);
    }
    {
        // Publishes the list, its apps and the end of loading as one batch. The braces end the
        // guard before the wait below, so it is not held while the task is suspended.
        const BatchGuard batch(*state);
        state->setIfChanged(state->m_more, entries);
        state->setIfChanged(state->m_moreApps, apps);
        state->setIfChanged(state->m_loadingMore, false);
    }
    auto judging = judgeKinds(state, session, run, runId, apps.mid(0, firstShare));
    co_await std::move(judging);
}

// Judges the given apps group by group, skipping those with a stored verdict, and publishes after
// each group. Does nothing without a listing, since there is then no app of the user's to compare
// with.
QCoro::Task<void> CompetitorsTabState::judgeKinds(QPointer<CompetitorsTabState> state,
                                                  QPointer<AnalysisSession> session,
                                                  std::weak_ptr<AnalysisRun> run, QUuid runId,
                                                  QList<ITunesApp> apps) {
    std::shared_ptr<AnalysisRun> current = stillCurrent(state, run, runId);
    if (!current || !session) {
        co_return;
    }
    const QMap<QString, double> known = current->competitorKinds();
    QList<ITunesApp> pending;
    for (const ITunesApp& app : apps) {
        if (!known.contains(tabStateAppId(app))) {
            pending.append(app);
        }
    }
    const std::optional<Listing> listing = current->listing();
    if (!listing || pending.isEmpty()) {
        co_return;
    }
    QSet<QString> ids;
    for (const ITunesApp& app : pending) {
        ids.insert(tabStateAppId(app));
    }
    // All waiting apps are marked at once, so the ones in later groups also show as being judged.
    state->setIfChanged(state->m_judging, ids);
    // Read now because the run is released on the next line and not held while the classifier is
    // asked.
    const QString model = current->judgeModel();
    // Dropping the strong pointer lets the run be destroyed during the wait; the weak one then
    // reports it.
    current.reset();

    // The last group may be smaller: with groups of 10, 25 apps would go as 10, 10 and 5.
    for (qsizetype start = 0; start < pending.size(); start += judgingGroup) {
        QList<CompetitorApp> group;
        for (const ITunesApp& app : pending.mid(start, judgingGroup)) {
            group.append(tabStateJudgingRecord(app));
        }
        QHash<QString, double> answers;
        try {
            auto asking = session->judgeCompetitorKinds(*listing, group, model);
            answers = co_await std::move(asking);
        } catch (...) {
            // The classifier reports nothing of its own; a failure reads as no answer.
            answers.clear();
        }
        current = stillCurrent(state, run, runId);
        if (!current || !session) {
            // The run may have been deleted while the state lives on; its marks are cleared so
            // that no cell keeps waiting for an answer.
            if (state && state->runId() == runId) {
                state->setIfChanged(state->m_judging, QSet<QString>());
            }
            co_return;
        }
        QMap<QString, double> verdicts;
        for (auto it = answers.constBegin(); it != answers.constEnd(); ++it) {
            verdicts.insert(it.key(), it.value());
        }
        // Stored in the run as well as in the list, so a later call finds these apps known and
        // does not ask again.
        current->mergeKinds(verdicts);
        current.reset();
        const BatchGuard batch(*state);
        if (state->m_more) {
            // Changes a copy and hands it to setIfChanged, which needs the old value to compare
            // with. Apps without an answer keep what they had.
            QList<CompetitorEntry> updated = *state->m_more;
            for (CompetitorEntry& entry : updated) {
                if (answers.contains(entry.id)) {
                    entry.sameKind = answers.value(entry.id);
                }
            }
            state->setIfChanged(state->m_more, updated);
        }
        QSet<QString> still = state->m_judging;
        // The whole group leaves the marks, answered or not, as it will not be asked again in this
        // pass.
        for (const CompetitorApp& app : group) {
            still.remove(app.appId());
        }
        state->setIfChanged(state->m_judging, still);
        // No answers at all, be it a failure or an empty reply, ends the pass; the remaining
        // groups are not asked.
        if (answers.isEmpty()) {
            break;
        }
    }
    // After an early end the ids of the groups not asked are still marked, so they are cleared
    // here and their apps show as unjudged.
    if (state && state->runId() == runId) {
        state->setIfChanged(state->m_judging, QSet<QString>());
    }
}

} // namespace vantora
