/*
 * Records how competitors stand in the store: one snapshot per competitor, storefront and day,
 * held in memory by tracked app and mirrored to that app's file. checkDaily is the driver: it
 * loads the history, picks the ids still due, waits for the lookup and the charts, then merges the
 * results, notifies and saves. The reading methods search memory alone, so they find nothing for
 * an app that was neither loaded nor checked. A run key held for the length of a check keeps two
 * checks of one app and storefront from overlapping.
 */
#include "tracking/CompetitorTracker.h"

#include <algorithm>

#include <QJsonArray>
#include <QPointer>

#include "appstore/AppStoreClient.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/JsonDecode.h"
#include "platform/ScopeExit.h"
#include "tracking/ChartMemo.h"
#include "tracking/CutOffDay.h"
#include "tracking/StoreFile.h"

namespace vantora {

namespace {

// All or nothing: an exception from any entry leaves before the caller's list is assigned, so a
// half-decoded history is never kept.
QList<CompetitorSnapshot> decodeCompetitorFile(const QByteArray& data) {
    const QJsonObject object = parseJsonObject(data);
    QList<CompetitorSnapshot> snapshots;
    for (const QJsonValue& value : requireArray(object, QStringLiteral("snapshots"))) {
        snapshots.append(
            CompetitorSnapshot::fromJson(decodeObject(value, QStringLiteral("snapshots"))));
    }
    return snapshots;
}

QByteArray encodeCompetitorFile(const QList<CompetitorSnapshot>& snapshots) {
    QJsonArray array;
    for (const CompetitorSnapshot& snapshot : snapshots) {
        array.append(snapshot.toJson());
    }
    return encodeStoreFile(QJsonObject{{QStringLiteral("snapshots"), array}});
}

} // namespace

CompetitorTracker::CompetitorTracker(std::shared_ptr<AppStoreClient> client,
                                     std::optional<QString> root, QObject* parent)
    : Observable(parent)
    , m_client(std::move(client))
    , m_files(root ? *root : AppPaths::inApplicationSupport(QStringLiteral("competitors"))) {}

CompetitorTracker::~CompetitorTracker() = default;

// Replaces memory only; nothing is written until save. An app present in the new hash counts as
// loaded, so load will not read its file afterwards.
void CompetitorTracker::setSnapshots(const QHash<QString, QList<CompetitorSnapshot>>& snapshots) {
    if (m_snapshots != snapshots) {
        m_snapshots = snapshots;
        notifyChanged();
    }
}

void CompetitorTracker::setRunning(const QSet<QString>& running) {
    if (m_running != running) {
        m_running = running;
        notifyChanged();
    }
}

void CompetitorTracker::load(const QString& key) {
    if (m_snapshots.contains(key)) {
        return;
    }
    QList<CompetitorSnapshot> snapshots;
    m_files.read(key,
                 [&snapshots](const QByteArray& data) { snapshots = decodeCompetitorFile(data); });
    // Inserted even when empty, since the presence of the key is what marks the app as loaded and
    // stops further reads.
    m_snapshots.insert(key, snapshots);
    notifyChanged();
}

void CompetitorTracker::save(const QString& key) {
    // For an app not loaded, value() would give an empty list, and writing that would replace the
    // history in its file.
    if (m_snapshots.contains(key)) {
        m_files.write(key, encodeCompetitorFile(m_snapshots.value(key)));
    }
}

QCoro::Task<void> CompetitorTracker::checkDaily(QString appId, QString storefront, QStringList ids,
                                                bool force) {
    // Has to come first: without the stored history today's finished ids would look due, and the
    // save at the end would write a file holding only the new snapshots.
    load(appId);
    const QString sf = storefront.toLower();
    const QString runKey = appId + u'|' + sf;
    // Read once, so a check that runs past midnight dates all its snapshots with the day it began.
    const QString today = Clock::current().today();
    QSet<QString> done;
    for (const CompetitorSnapshot& snapshot : m_snapshots.value(appId)) {
        if (snapshot.storefront == sf && snapshot.date == today) {
            done.insert(snapshot.appId);
        }
    }
    ids.removeDuplicates();
    QStringList due;
    // With ids A, B, B and A already taken today, due is B; with force it is A, B.
    for (const QString& id : std::as_const(ids)) {
        if (force || !done.contains(id)) {
            due.append(id);
        }
    }
    // A second check of the same app and storefront returns without waiting for the first, and its
    // ids are not queued.
    if (due.isEmpty() || m_running.contains(runKey)) {
        co_return;
    }
    m_running.insert(runKey);
    notifyChanged();
    // However the check ends, the key is freed.
    QPointer<CompetitorTracker> self(this);
    // Runs after the save below on a normal end, so listeners hear of the new snapshots while the
    // key still counts as running.
    auto freeing = ScopeExit([self, runKey] {
        if (self) {
            self->m_running.remove(runKey);
            self->notifyChanged();
        }
    });

    const QHash<QString, ITunesAppDetail> details = co_await m_client->lookup(due, sf);
    // The tracker may have gone while the store answered.
    if (!self) {
        co_return;
    }
    ChartMemo charts(m_client, sf);
    // Asked for once outside the loop, because the chart without a genre is the same for each
    // competitor.
    const QStringList overall = co_await charts.chart(false, std::nullopt);
    QList<CompetitorSnapshot> taken;
    // Walks due rather than the details, whose hash order is arbitrary, so snapshots are appended
    // in the order the ids were given.
    for (const QString& id : std::as_const(due)) {
        const auto found = details.constFind(id);
        if (found == details.constEnd()) {
            continue;
        }
        const std::optional<qint64> genreId = found->primaryGenreId;
        const QStringList grossing = co_await charts.chart(false, genreId);
        const QStringList freeChart = co_await charts.chart(true, genreId);
        taken.append(CompetitorSnapshot{
            AppStanding{
                found->userRatingCount,
                found->averageUserRating,
                genreId,
                found->primaryGenreName,
                firstPosition(grossing, id),
                firstPosition(freeChart, id),
                firstPosition(overall, id),
            },
            today,
            sf,
            id,
        });
    }

    // The charts were waited for as well, so the tracker is tested again before its members are
    // touched; until here the results sit in a local list.
    if (!self) {
        co_return;
    }
    // Applied to the list as it is now, so a check of another storefront that ended while this
    // one waited keeps its snapshots.
    QList<CompetitorSnapshot>& list = m_snapshots[appId];
    for (const CompetitorSnapshot& snapshot : std::as_const(taken)) {
        // A forced check thus replaces today's snapshot instead of doubling it, while other days,
        // storefronts and competitors stay as they are.
        list.removeIf([&](const CompetitorSnapshot& old) {
            return old.storefront == sf && old.appId == snapshot.appId && old.date == today;
        });
        list.append(snapshot);
    }
    notifyChanged();
    save(appId);
}

QList<CompetitorSnapshot> CompetitorTracker::history(const QString& key, const QString& storefront,
                                                     const QString& appId) const {
    const QString sf = storefront.toLower();
    QList<CompetitorSnapshot> found;
    for (const CompetitorSnapshot& snapshot : m_snapshots.value(key)) {
        if (snapshot.storefront == sf && snapshot.appId == appId) {
            found.append(snapshot);
        }
    }
    // Day strings are compared as text, which has to match calendar order. Being stable, the sort
    // leaves snapshots of one day in the order they were taken.
    std::stable_sort(
        found.begin(), found.end(),
        [](const CompetitorSnapshot& a, const CompetitorSnapshot& b) { return a.date < b.date; });
    return found;
}

std::optional<CompetitorSnapshot> CompetitorTracker::comparisonSnapshot(const QString& key,
                                                                        const QString& storefront,
                                                                        const QString& appId,
                                                                        int days) const {
    const QList<CompetitorSnapshot> found = history(key, storefront, appId);
    if (found.isEmpty()) {
        return std::nullopt;
    }
    const QString target = cutOffDay(found.last().date, days);
    // Walks from the newest back, so the first match is the closest one. With snapshots on 1, 5
    // and 9 May, 7 days gives a target of 2 May and returns 1 May; 10 days gives 29 April and
    // finds none.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        if (it->date <= target) {
            return *it;
        }
    }
    return std::nullopt;
}

} // namespace vantora
