/*
 * Looks the watched apps up in the store and turns the answers into one snapshot per app and day.
 * Adding an app puts it on the list, brings earlier competitor snapshots along, saves, and then
 * runs the same check as any other call. A check picks the due apps, marks them running, and works
 * through them storefront by storefront. The list can change at every co_await, so results find
 * their entry again by key before they are written, and no index or reference into the list is
 * held across a wait.
 */
#include "tracking/WatchStore.h"

#include <algorithm>
#include <chrono>

#include <qcorotimer.h>

#include "appstore/AppStoreClient.h"
#include "appstore/ITunesAppDetail.h"
#include "model/Storefront.h"
#include "platform/Clock.h"
#include "platform/ScopeExit.h"
#include "tracking/ChartMemo.h"
#include "tracking/CompetitorTracker.h"

namespace vantora {

namespace {

// How many looked-up apps are recorded in one turn of the window's thread, and how long the
// check then rests: the window lays out and draws what changed and falls idle before the next
// part, so input in the meantime is answered within a frame.
constexpr int watchRecordsPerTurn = 6;
constexpr std::chrono::milliseconds watchRecordingRest(16);

bool snapshotDayOrder(const WatchSnapshot& a, const WatchSnapshot& b) {
    return a.date < b.date;
}

// Must build the same text as WatchedApp::id(), or lookups by app and storefront would miss. "123"
// and "DE" give "123|de".
QString watchKey(const QString& appId, const QString& storefront) {
    return appId + u'|' + storefront.toLower();
}

// Leaves the chart ranks absent, since the lookup does not carry them; checkStorefront fills them
// in. The iPad screenshots serve only when the first list is absent or empty.
WatchSnapshot snapshotOf(const ITunesAppDetail& detail, const QString& today) {
    WatchSnapshot snapshot;
    snapshot.date = today;
    snapshot.name = detail.trackName;
    snapshot.version = detail.version;
    snapshot.versionDate = detail.currentVersionReleaseDate;
    snapshot.releaseNotes = detail.releaseNotes;
    snapshot.description = detail.description;
    if (detail.screenshotUrls && !detail.screenshotUrls->isEmpty()) {
        snapshot.screenshots = *detail.screenshotUrls;
    } else if (detail.ipadScreenshotUrls) {
        snapshot.screenshots = *detail.ipadScreenshotUrls;
    }
    snapshot.price = detail.formattedPrice;
    snapshot.rating = detail.averageUserRating;
    snapshot.ratingCount = detail.userRatingCount;
    snapshot.genreId = detail.primaryGenreId;
    snapshot.genre = detail.primaryGenreName;
    return snapshot;
}

WatchSnapshot importedSnapshot(const CompetitorSnapshot& competitor, const QString& name) {
    WatchSnapshot snapshot;
    snapshot.date = competitor.date;
    snapshot.name = name;
    // Assigns the AppStanding part alone, so the date and name set above stay. Version, notes,
    // description, screenshots and price are left unset.
    static_cast<AppStanding&>(snapshot) = competitor;
    snapshot.fromCompetitors = true;
    return snapshot;
}

} // namespace

// Gives -1 when the key is not listed. The index holds only until the list changes.
qsizetype WatchStore::indexOf(const QString& key) const {
    const auto found = std::find_if(m_apps.cbegin(), m_apps.cend(),
                                    [&key](const WatchedApp& app) { return app.hasId(key); });
    return found == m_apps.cend() ? -1 : qsizetype(found - m_apps.cbegin());
}

bool WatchStore::isWatching(const QString& appId, const QString& storefront) {
    loadIfNeeded();
    return indexOf(watchKey(appId, storefront)) >= 0;
}

std::optional<WatchedApp> WatchStore::watchedApp(const QString& key) {
    loadIfNeeded();
    const qsizetype index = indexOf(key);
    return index < 0 ? std::nullopt : std::optional<WatchedApp>(m_apps[index]);
}

// Does not load the file, so it is empty before the first load. An unknown key gives an empty list
// and leaves no entry behind.
QList<WatchSnapshot> WatchStore::history(const QString& key) const {
    QList<WatchSnapshot> found = m_snapshots.value(key);
    // Recorded histories are kept in order; the copy handed out then shares the store's.
    if (std::is_sorted(found.cbegin(), found.cend(), snapshotDayOrder)) {
        return found;
    }
    std::stable_sort(
        found.begin(), found.end(),
        [](const WatchSnapshot& a, const WatchSnapshot& b) { return a.date < b.date; });
    return found;
}

// The parameters are taken by value because a coroutine outlives the call: references could dangle
// once it is suspended.
QCoro::Task<WatchedApp> WatchStore::add(QString appId, QString storefront, QString name,
                                        std::optional<QString> seller,
                                        std::optional<QString> artworkURL,
                                        std::optional<QString> storeURL,
                                        std::optional<QString> ownAppId) {
    loadIfNeeded();
    WatchedApp entry;
    entry.appId = appId;
    entry.storefront = storefront.toLower();
    entry.name = name;
    entry.seller = seller;
    entry.artworkURL = artworkURL;
    entry.storeURL = storeURL;
    entry.addedAt = Clock::current().now();
    entry.ownAppId = ownAppId;
    const WatchedApp added = putOnList(entry);
    // Queued before the check, so the new entry is kept even when the lookup fails or takes long.
    save();
    // Not forced: an app that already has today's snapshot, or that another check is working on,
    // is not looked up again, and its record is returned as it stands.
    co_await check(QStringList(added.id()), false);
    // An app taken off the list while it was checked is answered as it was added.
    co_return watchedApp(added.id()).value_or(added);
}

// An app already listed keeps its place, addedAt, storeURL and ownAppId. Only a new entry gets the
// competitor history.
WatchedApp WatchStore::putOnList(const WatchedApp& entry) {
    const qsizetype index = indexOf(entry.id());
    if (index >= 0) {
        WatchedApp& app = m_apps[index];
        app.name = entry.name;
        if (entry.seller) {
            app.seller = entry.seller;
        }
        if (entry.artworkURL) {
            app.artworkURL = entry.artworkURL;
        }
        // Copied before listeners run, since one that changes the list could leave the reference
        // dangling.
        const WatchedApp refreshed = app;
        tellApps({refreshed.id()});
        return refreshed;
    }
    m_apps.append(entry);
    tellApps({entry.id()});
    importCompetitorSnapshots(entry);
    return entry;
}

void WatchStore::importCompetitorSnapshots(const WatchedApp& app) {
    if (!app.ownAppId || !m_market) {
        return;
    }
    m_market->load(*app.ownAppId);
    const QString today = Clock::current().today();
    QList<WatchSnapshot> imported;
    for (const CompetitorSnapshot& snapshot :
         m_market->history(*app.ownAppId, app.storefront, app.appId)) {
        // Today's competitor snapshot stays out: dueApps would take it for today's check and skip
        // the app. On the 10th, the 9th comes along and the 10th is left to the check.
        if (snapshot.date < today) {
            imported.append(importedSnapshot(snapshot, app.name));
        }
    }
    if (!imported.isEmpty()) {
        // Replaces whatever history stood under the key, and is reached only for a newly listed
        // app.
        m_snapshots.insert(app.id(), imported);
        tellApps({app.id()});
    }
}

// Goes through the list, so keys that are not on it are ignored. An app already being checked is
// left out even when forced; force only lifts the once-a-day rule.
QList<WatchedApp> WatchStore::dueApps(const std::optional<QStringList>& keys, bool force,
                                      const QString& today) const {
    QList<WatchedApp> due;
    for (const WatchedApp& app : m_apps) {
        const QString key = app.id();
        if ((keys && !keys->contains(key)) || m_running.contains(key)) {
            continue;
        }
        const QList<WatchSnapshot> history = m_snapshots.value(key);
        const bool takenToday =
            std::any_of(history.cbegin(), history.cend(),
                        [&today](const WatchSnapshot& snapshot) { return snapshot.date == today; });
        if (force || !takenToday) {
            due.append(app);
        }
    }
    return due;
}

QCoro::Task<void> WatchStore::check(std::optional<QStringList> keys, bool force) {
    loadIfNeeded();
    // Read once, so a check that runs past midnight records all its apps under the day it began.
    const QString today = Clock::current().today();
    const QList<WatchedApp> due = dueApps(keys, force, today);
    if (due.isEmpty()) {
        co_return;
    }
    QSet<QString> started;
    for (const WatchedApp& app : due) {
        // Nothing is awaited between choosing the due apps and marking them, so a second check
        // started later finds them running and leaves them alone.
        m_running.insert(app.id());
        started.insert(app.id());
    }
    tellApps(started);
    // However the check ends, what it recorded is saved and its apps are freed.
    QPointer<WatchStore> self(this);
    auto ending = ScopeExit([self, due] {
        if (self) {
            self->save();
            self->clearRunning(due);
        }
    });
    const QMap<QString, QList<WatchedApp>> groups = groupByStorefront(due);
    // One storefront at a time. An exception from one ends the loop, so the remaining groups are
    // not checked, while the guard still saves and frees all the due apps.
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        co_await checkStorefront(it.key(), it.value(), today);
    }
}

QCoro::Task<void> WatchStore::checkStorefront(QString storefront, QList<WatchedApp> apps,
                                              QString today) {
    QStringList ids;
    for (const WatchedApp& app : std::as_const(apps)) {
        ids.append(app.appId);
    }
    // One lookup covers all the storefront's apps. The result is a local constant, so iterators
    // into it stay valid across the waits below.
    const QHash<QString, ITunesAppDetail> details = co_await m_client->lookup(ids, storefront);
    ChartMemo charts(m_client, storefront);
    // Asked for without a genre, this chart is the same for every app and is fetched once before
    // the loop.
    const QStringList overall = co_await charts.chart(false, std::nullopt);
    int recorded = 0;
    for (const WatchedApp& app : std::as_const(apps)) {
        // A storefront's answers arrive together; each redraws what shows its app, so a long
        // list is recorded a few apps at a time with rests between, and the window keeps drawing.
        if (recorded > 0 && recorded % watchRecordsPerTurn == 0) {
            co_await QCoro::sleepFor(watchRecordingRest);
        }
        ++recorded;
        const auto found = details.constFind(app.appId);
        if (found == details.constEnd()) {
            // An app taken off the list meanwhile gets no message it could never clear.
            if (indexOf(app.id()) >= 0) {
                m_errors.insert(app.id(),
                                QStringLiteral("Apple's lookup returned nothing for it in %1. It "
                                               "may have been removed from the store there.")
                                    .arg(storefrontForCode(storefront).storefrontNameInSentence()));
                tellApps({app.id()});
            }
            // No snapshot is placed, so the app stays due and the next check asks for it again,
            // even on the same day.
            continue;
        }
        // Both charts depend on the app's own primary genre, so they are asked for per app: the
        // flag is false for grossing and true for free.
        const QStringList grossing = co_await charts.chart(false, found->primaryGenreId);
        const QStringList freeChart = co_await charts.chart(true, found->primaryGenreId);
        WatchSnapshot snapshot = snapshotOf(*found, today);
        snapshot.grossingRank = firstPosition(grossing, app.appId);
        snapshot.freeRank = firstPosition(freeChart, app.appId);
        snapshot.overallGrossingRank = firstPosition(overall, app.appId);
        recordDetail(app, *found, snapshot);
    }
}

// Nothing is awaited in here, so the index found at the start stays right until the listeners are
// told. Saving is left to the end of the check.
void WatchStore::recordDetail(const WatchedApp& app, const ITunesAppDetail& detail,
                              WatchSnapshot snapshot) {
    const QString key = app.id();
    const qsizetype index = indexOf(key);
    // A late result for an app taken off the list would bring back a history nobody shows.
    if (index < 0) {
        return;
    }
    // placeSnapshot rather than record, so that history, message and entry change together and
    // listeners are told once.
    placeSnapshot(snapshot, key);
    m_errors.remove(key);
    WatchedApp& entry = m_apps[index];
    // The name is always taken over. Seller, artwork and address change only when the store gives
    // them, so a sparse answer does not wipe what is known.
    entry.name = detail.trackName;
    if (detail.sellerName) {
        entry.seller = detail.sellerName;
    }
    if (detail.artworkUrl512) {
        entry.artworkURL = detail.artworkUrl512;
    } else if (detail.artworkUrl100) {
        entry.artworkURL = detail.artworkUrl100;
    }
    if (detail.trackViewUrl) {
        entry.storeURL = detail.trackViewUrl;
    }
    tellApps({key});
}

// A check under way is not stopped: recordDetail drops its late result, and the check itself takes
// the key out of running.
void WatchStore::remove(const QString& key) {
    loadIfNeeded();
    m_apps.removeIf([&key](const WatchedApp& app) { return app.id() == key; });
    m_snapshots.remove(key);
    m_errors.remove(key);
    tellApps({key});
    save();
}

} // namespace vantora
