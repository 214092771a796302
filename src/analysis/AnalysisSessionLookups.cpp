/*
 * Fills scores and ranks for followed apps in the background. Score look-ups split into a store
 * half and a hints half, each with its own cancellation token, and fillStores drives both for
 * awaitScoreLookups and fillFigures; the running tokens sit in two tables so that
 * giveUpScoreLookups can stop a half when its service fails. The rank path goes from checkRanksNow
 * through the tracker to updateRankings, then to the daily competitor snapshots. Coroutines hold
 * the session through a QPointer and look at it again after a wait, and models are fetched again
 * by persistent id, since either may be gone.
 */
#include "analysis/AnalysisSession.h"

#include <functional>
#include <optional>

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "analysis/CompetitorEntry.h"
#include "analysis/FollowedSearchParts.h"
#include "analysis/UnlistedRankedSearches.h"
#include "appstore/SearchTopStore.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/RankingList.h"
#include "model/TrackedApp.h"
#include "plan/NameKey.h"
#include "platform/ScopeExit.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/ObservedWait.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "platform/WorkerPool.h"
#include "scoring/PopularityStore.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"

namespace vantora {

namespace {

QStringList lookupTexts(const AnalysisRun& run) {
    QStringList texts;
    for (const QString& text : run.keywordTexts()) {
        texts.append(nameKey(text));
    }
    return texts;
}

} // namespace

// Starts a look-up for this app and storefront unless one is already running, then waits for it at
// most until it has run for the given seconds. The bound counts from the look-up's start, not from
// this call: with a bound of 10 and a look-up begun 4 seconds ago the wait is 6 at most, and one
// begun 12 seconds ago is not waited for. True means the look-up is still running, so the figures
// may be incomplete.
QCoro::Task<bool> AnalysisSession::awaitScoreLookups(std::shared_ptr<TrackedApp> app,
                                                     std::shared_ptr<AnalysisRun> run,
                                                     double seconds) {
    const QString storefront = run->storefront().toLower();
    const QString key = app->appId() + QLatin1Char('|') + storefront;
    if (!m_scoreLookups.contains(key)) {
        // With both services just found unreachable, reads answer at once.
        const ScoreLookupTokens tokens = lookupTokens();
        if (tokens.store.isCancelled() && tokens.hints.isCancelled()) {
            co_return false;
        }
        // Both tables get the key before the look-up starts, because lookupScores takes it out of
        // both as it ends.
        m_scoreLookupTokens.insert(key, tokens);
        QSet<QString> keys = m_scoreLookups;
        keys.insert(key);
        setScoreLookups(std::move(keys));
        fireAndForget(lookupScores(QPointer<AnalysisSession>(this), app->appId(), storefront,
                                   lookupTexts(*run), key, tokens));
    }
    // Look-ups that have run past the bound already, as when an earlier read gave up on
    // them, are not waited for again: the read answers with what is there.
    const double runFor = Clock::current().uptime() - m_scoreLookupTokens.value(key).startedAt;
    const double left = seconds - runFor;
    if (left <= 0) {
        co_return m_scoreLookups.contains(key);
    }
    QPointer<AnalysisSession> self(this);
    // The condition turns false when the session is gone as well as when the key is released, so
    // it does not read a destroyed session.
    auto waiting = waitWhileObserved(
        *this, [self, key] { return self && self->scoreLookups().contains(key); }, left);
    co_await std::move(waiting);
    co_return self && self->scoreLookups().contains(key);
}

AnalysisSession::ScoreLookupTokens AnalysisSession::lookupTokens() const {
    // A half whose service was just found unreachable is not asked again until the pause is
    // over or the service has answered since.
    const AppStoreEndpoints& endpoints = m_lookupClient->endpoints();
    ScoreLookupTokens tokens;
    tokens.startedAt = Clock::current().uptime();
    if (m_lookupClient->isUnreachable(endpoints.storeBaseUrl)) {
        tokens.store.cancel();
    }
    if (m_lookupClient->isUnreachable(endpoints.hintsBaseUrl)) {
        tokens.hints.cancel();
    }
    return tokens;
}

// Fills figures for a caller that holds its own cancel token. The fill is filed under a fresh
// number instead of an app and storefront key, so two fills for the same app can run side by side
// and each removes just its own entry.
QCoro::Task<void> AnalysisSession::fillFigures(QString appId, QString storefront,
                                               QStringList searches, bool judge,
                                               CancellationToken token) {
    const QPointer<AnalysisSession> self(this);
    const ScoreLookupTokens tokens = lookupTokens();
    const quint64 fill = m_nextFigureFill++;
    m_figureFills.insert(fill, tokens);
    // The screen's cancel stops both halves; the session stops either when its service is out.
    const CancellationToken::CallbackId linked = token.onCancel([tokens] {
        tokens.store.cancel();
        tokens.hints.cancel();
    });
    // Runs on an exception too. The callback is taken off because the caller's token may outlive
    // this fill and would otherwise keep its tokens.
    const ScopeExit ended([self, fill, token, linked] {
        token.removeCallback(linked);
        if (self) {
            self->m_figureFills.remove(fill);
        }
    });
    co_await fillStores(self, std::move(appId), std::move(storefront), std::move(searches), judge,
                        tokens);
}

// Stops the halves whose service has the given origin, in keyed look-ups and figure fills alike.
// If store and hints share an origin both halves stop; an origin that matches neither changes
// nothing.
void AnalysisSession::giveUpScoreLookups(const QString& origin) {
    const AppStoreEndpoints& endpoints = m_lookupClient->endpoints();
    const bool store = origin == AppStoreClient::originOf(endpoints.storeBaseUrl);
    const bool hints = origin == AppStoreClient::originOf(endpoints.hintsBaseUrl);
    // Cancelling resumes the lookups at once, and each one removes its key as it ends: take
    // every token before the first cancel changes the tables.
    QList<CancellationToken> tokens;
    for (const QList<ScoreLookupTokens>& running :
         {m_scoreLookupTokens.values(), m_figureFills.values()}) {
        for (const ScoreLookupTokens& lookup : running) {
            if (store) {
                tokens.append(lookup.store);
            }
            if (hints) {
                tokens.append(lookup.hints);
            }
        }
    }
    for (CancellationToken& token : tokens) {
        token.cancel();
    }
}

QCoro::Task<void> AnalysisSession::lookupScores(QPointer<AnalysisSession> session, QString appId,
                                                QString storefront, QStringList texts,
                                                QString key, ScoreLookupTokens tokens) {
    // The key is released however the lookup ends, so a failure never blocks later lookups.
    const ScopeExit release([session, key] {
        if (session) {
            session->m_scoreLookupTokens.remove(key);
            QSet<QString> keys = session->scoreLookups();
            keys.remove(key);
            session->setScoreLookups(std::move(keys));
        }
    });
    co_await fillStores(session, std::move(appId), std::move(storefront), std::move(texts), true,
                        std::move(tokens));
}

// Runs both halves and returns when they have ended. The hints fill is called first and awaited
// last, so the store steps need not wait for its answer. An empty appId skips the app look-up but
// not the judged fill, and a store token that arrives cancelled skips both store steps.
QCoro::Task<void> AnalysisSession::fillStores(QPointer<AnalysisSession> session, QString appId,
                                              QString storefront, QStringList texts, bool judge,
                                              ScoreLookupTokens tokens) {
    if (!session) {
        co_return;
    }
    auto filling = session->popularity().fill(texts, storefront, tokens.hints);
    if (!appId.isEmpty() && !tokens.store.isCancelled()) {
        auto lookup = session->searchTops().ensureLookup(appId, storefront);
        co_await std::move(lookup);
    }
    // Checked again because the session can go, or the store half can be cancelled, during the
    // look-up above.
    if (session && !tokens.store.isCancelled()) {
        auto judged = session->searchTops().startJudgedFill(storefront, texts, judge, tokens.store);
        co_await std::move(judged);
    }
    // Awaited even when the store steps were skipped, so a caller's cleanup does not release its
    // entry while the hints half still runs.
    co_await std::move(filling);
}

// Checks the ranks of the followed searches, then updates the ranking list, then asks for the
// daily snapshots of the app and its competitors. The order matters: updateRankings weighs the
// histories that the tracker keeps as the check records points.
QCoro::Task<void> AnalysisSession::checkRanksNow(std::shared_ptr<TrackedApp> app,
                                                 QString storefront) {
    QPointer<AnalysisSession> self(this);
    const QString appId = app->appId();
    const auto appRef = app->persistentId();
    QStringList searches = co_await followedSearchesAside(app, storefront);
    if (!self) {
        co_return;
    }
    auto check = m_ranks->check(appId, storefront, std::move(searches));
    co_await std::move(check);
    if (!self) {
        co_return;
    }
    const auto current = m_container.mainContext().model<TrackedApp>(appRef);
    if (!current) {
        co_return;
    }
    auto updating = updateRankings(current, storefront);
    co_await std::move(updating);
    if (!self) {
        co_return;
    }
    // Fetched again: the app may have been deleted while its rankings were weighed.
    const auto updated = m_container.mainContext().model<TrackedApp>(appRef);
    const auto run = updated ? latestRun(*updated, storefront) : nullptr;
    if (!run) {
        co_return;
    }
    auto snapshots = m_market->checkDaily(appId, storefront, competitorIds(*updated, *run), false);
    co_await std::move(snapshots);
}

QCoro::Task<void> AnalysisSession::updateRankings(std::shared_ptr<TrackedApp> app,
                                                  QString storefront) {
    QPointer<AnalysisSession> self(this);
    const QString appId = app->appId();
    const auto appRef = app->persistentId();
    const QString sf = storefront.toLower();
    // The histories captured for the worker below come from the tracker, so this app's are loaded
    // first.
    m_ranks->load(appId);
    // Stays empty when the storefront has no run yet; the searches then come from the ranking list
    // alone.
    std::optional<FollowedSearchParts> parts;
    if (const auto run = latestRun(*app, storefront)) {
        parts = FollowedSearchParts::ofRun(*app, *run);
    }
    // Thousands of followed searches are listed and weighed against their histories on a
    // worker, from copies: done here, the end of every check held the window for milliseconds.
    // The histories are kept by the tracker as points are recorded: no pass over every point.
    std::function<QStringList()> weigh = [parts = std::move(parts),
                                          list = app->rankings().value(sf),
                                          histories = m_ranks->historiesOf(appId, sf)]() mutable {
        QStringList searches = list.searches();
        if (parts) {
            parts->ranked = std::move(searches);
            searches = parts->searches();
        }
        return unlistedRankedSearches(searches, list, histories);
    };
    // Moved into the worker's task, so the copies are freed there too, not on the window's thread.
    QStringList toAdd = co_await QtConcurrent::run(workerPool(), std::move(weigh));
    if (!self || toAdd.isEmpty()) {
        co_return;
    }
    const auto current = m_container.mainContext().model<TrackedApp>(appRef);
    if (!current) {
        co_return;
    }
    // A search the user removed while the list was weighed stays removed.
    const RankingList now = current->rankings().value(sf);
    const QSet<QString> removed(now.removed.begin(), now.removed.end());
    toAdd.removeIf(
        [&](const QString& search) { return removed.contains(RankingList::normalizedSearch(search)); });
    if (toAdd.isEmpty()) {
        co_return;
    }
    current->followSearches(toAdd, storefront);
    saveContext(QStringLiteral("Could not update Rankings"));
}

QStringList AnalysisSession::followedSearches(const TrackedApp& app, const AnalysisRun& run) const {
    return FollowedSearchParts::of(app, run).searches();
}

QStringList AnalysisSession::followedSearches(const TrackedApp& app,
                                              const QString& storefront) const {
    if (const auto run = latestRun(app, storefront)) {
        return followedSearches(app, *run);
    }
    return app.rankings().value(storefront.toLower()).searches();
}

// The worker-thread counterpart of followedSearches. The captures read the app and its run on the
// calling thread, and just the copies go to the pool, where the ranked searches are added and the
// list is built.
QCoro::Task<QStringList> AnalysisSession::followedSearchesAside(std::shared_ptr<TrackedApp> app,
                                                                QString storefront) {
    const auto run = latestRun(*app, storefront);
    if (!run) {
        co_return app->rankings().value(storefront.toLower()).searches();
    }
    QFuture<QStringList> listing = QtConcurrent::run(
        workerPool(), [parts = FollowedSearchParts::ofRun(*app, *run),
                       list = app->rankings().value(storefront.toLower())]() mutable {
            parts.ranked = list.searches();
            return parts.searches();
        });
    co_return co_await listing;
}

// The app's own id comes first, so a snapshot of these ids covers the app along with its
// competitors.
QStringList AnalysisSession::competitorIds(const TrackedApp& app, const AnalysisRun& run) {
    QStringList ids{app.appId()};
    for (const CompetitorEntry& entry : CompetitorEntry::entries(run)) {
        ids.append(entry.id);
    }
    return ids;
}

// Stops at the first analyzed storefront with an unchecked search. An app with no analyzed
// storefront gives false.
bool AnalysisSession::hasUncheckedSearches(const TrackedApp& app) const {
    for (const QString& storefront : app.analyzedStorefronts()) {
        if (m_ranks->uncheckedToday(app.appId(), storefront, followedSearches(app, storefront)) >
            0) {
            return true;
        }
    }
    return false;
}

} // namespace vantora
