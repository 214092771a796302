/*
 * Holds the search summaries and the user's own rating counts in memory, keyed by lower-cased
 * storefront, and tells observers when they change. The setters replace a whole table and stay
 * silent when it is equal to the old one, except for the two that take callbacks. ensureLookup
 * starts at most one lookup per app and storefront and waits for it, while lookUpOwn stores the
 * count and releases the key. A caller then reads the outcome through ownRatingCount, as the wait
 * itself returns nothing.
 */
#include "appstore/SearchTopStore.h"

#include "appstore/SearchKey.h"
#include "appstore/AppStoreClient.h"
#include "model/DiskCache.h"
#include "platform/Async.h"
#include "platform/ObservedWait.h"
#include "platform/ScopeExit.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// A top older than this is read again.
constexpr qint64 kFreshDays = 3;
// One search read at a time; a failure ends the reading, as the store is then most often
// unreachable, and the older tops serve.
constexpr SearchFill::Pace kPace{kFreshDays, 1, 1, true};

// Replaces the value and tells whether it differed.
template<typename T>
bool replace(T& field, const T& value) {
    // The comparison comes first so that an equal value leads to no notification and no version
    // step in the callers.
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

SearchTopStore::SearchTopStore(AppStoreClient* client, std::shared_ptr<DiskCache> cache,
                               QObject* parent)
    : Observable(parent)
    , m_client(client)
    , m_cache(std::move(cache))
    , m_fill(this, kPace, [this] { notifyChanged(); })
    , m_isBusy([] { return false; })
    , m_judgeAuth([] { return std::optional<JudgeAuth>(); }) {
    // A single thread makes the pool's tasks run one at a time, so two of them never overlap.
    m_disk.setMaxThreadCount(1);
}

SearchTopStore::~SearchTopStore() {
    // Waiting here, in the destructor's body, happens while the members still exist.
    waitForDisk();
}

QString SearchTopStore::searchKey(const QString& storefront, const QString& search) {
    return SearchKey::inStorefront(storefront, search);
}

QString SearchTopStore::appKey(const QString& appId, const QString& storefront) {
    return storefront.toLower() + u'|' + appId;
}

void SearchTopStore::setTops(const QHash<QString, SearchTop>& tops) {
    if (replace(m_tops, tops)) {
        // Raised before observers are told, so one that compares versions in its handler already
        // sees the new number.
        ++m_topsVersion;
        m_changes.noteAll();
        notifyChanged();
    }
}

void SearchTopStore::setAims(const QHash<QString, AimTable>& aims) {
    if (replace(m_aims, aims)) {
        m_changes.noteAll();
        notifyChanged();
    }
}

void SearchTopStore::setAsking(const QSet<QString>& asking) {
    if (replace(m_asking, asking)) {
        m_changes.noteAll();
        notifyChanged();
    }
}

void SearchTopStore::setOwnRatings(const QHash<QString, qint64>& ownRatings) {
    // Unlike the tops, aims and asking setters, this one records nothing in m_changes; it only
    // notifies.
    if (replace(m_ownRatings, ownRatings)) {
        notifyChanged();
    }
}

void SearchTopStore::setFilling(const QHash<QString, Progress>& filling) {
    m_fill.setFilling(filling);
}

void SearchTopStore::setRead(const QSet<QString>& read) {
    if (replace(m_read, read)) {
        notifyChanged();
    }
}

void SearchTopStore::setJudgeRefused(bool refused) {
    if (replace(m_judgeRefused, refused)) {
        notifyChanged();
    }
}

void SearchTopStore::setIsBusy(BusyCheck isBusy) {
    // Functions cannot be compared for equality, so this notifies on each call, even when the same
    // check is set again.
    m_isBusy = std::move(isBusy);
    notifyChanged();
}

void SearchTopStore::setJudgeAuth(JudgeAuthSource judgeAuth) {
    m_judgeAuth = std::move(judgeAuth);
    notifyChanged();
}

std::optional<SearchTop> SearchTopStore::top(const QString& storefront,
                                             const QString& search) const {
    const auto found = m_tops.constFind(searchKey(storefront, search));
    if (found == m_tops.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<qint64> SearchTopStore::ownRatingCount(const QString& appId,
                                                     const QString& storefront) const {
    const auto found = m_ownRatings.constFind(appKey(appId, storefront));
    if (found == m_ownRatings.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

QCoro::Task<void> SearchTopStore::ensureLookup(QString appId, QString storefront, double seconds) {
    const QString key = appKey(appId, storefront);
    // A known count is never refreshed here, and a stored 0 counts as known.
    if (m_ownRatings.contains(key)) {
        co_return;
    }
    // A second caller for the same key skips the start and joins the wait below. The reachability
    // check is inside this branch, so it stops only new lookups and not a wait for one already
    // running.
    if (!m_ownLookups.contains(key)) {
        if (m_client->isUnreachable(m_client->endpoints().storeBaseUrl)) {
            co_return;
        }
        // The key must go in before the lookup starts. A lookup that ended at once would otherwise
        // remove nothing, and the key added afterwards would stay, blocking later lookups.
        m_ownLookups.insert(key);
        notifyChanged();
        fireAndForget(lookUpOwn(QPointer<SearchTopStore>(this), m_client, appId, storefront, key));
    }
    QPointer<SearchTopStore> self(this);
    // The seconds limit this wait alone and are not passed to the lookup, which can still store
    // its count after the caller has moved on. The condition also turns false when the store is
    // gone.
    auto waiting = waitWhileObserved(
        *this, [self, key] { return self && self->m_ownLookups.contains(key); }, seconds);
    co_await std::move(waiting);
}

QCoro::Task<void> SearchTopStore::lookUpOwn(QPointer<SearchTopStore> store, AppStoreClient* client,
                                            QString appId, QString storefront, QString key) {
    // However the lookup ends, the key is released, so a failure never blocks later lookups.
    const ScopeExit release([store, key] {
        // The store may have been destroyed during the await, so it is reached only through the
        // guarded pointer.
        if (store) {
            store->m_ownLookups.remove(key);
            store->notifyChanged();
        }
    });
    QStringList ids;
    ids.append(appId);
    const QHash<QString, ITunesApp> found = co_await client->lookupMany(ids, storefront.toLower());
    const auto app = found.constFind(appId);
    if (store && app != found.constEnd()) {
        // Runs before the release above, so the one notification there covers both the new count
        // and the freed key. An app found without a count is stored as 0, while an app not found
        // stores nothing and can be looked up again.
        store->m_ownRatings.insert(key, app->userRatingCount.value_or(0));
    }
}

} // namespace vantora
