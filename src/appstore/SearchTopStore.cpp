#include "appstore/SearchTopStore.h"

#include "appstore/SearchKey.h"
#include "appstore/AppStoreClient.h"
#include "model/DiskCache.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Replaces the value and tells whether it differed.
template<typename T>
bool replace(T& field, const T& value) {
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
    , m_isBusy([] { return false; })
    , m_judgeAuth([] { return std::optional<JudgeAuth>(); }) {
    m_disk.setMaxThreadCount(1);
}

SearchTopStore::~SearchTopStore() {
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
        ++m_topsVersion;
        notifyChanged();
    }
}

void SearchTopStore::setAims(const QHash<QString, AimTable>& aims) {
    if (replace(m_aims, aims)) {
        notifyChanged();
    }
}

void SearchTopStore::setAsking(const QSet<QString>& asking) {
    if (replace(m_asking, asking)) {
        notifyChanged();
    }
}

void SearchTopStore::setOwnRatings(const QHash<QString, qint64>& ownRatings) {
    if (replace(m_ownRatings, ownRatings)) {
        notifyChanged();
    }
}

void SearchTopStore::setFilling(const QHash<QString, Progress>& filling) {
    if (replace(m_filling, filling)) {
        notifyChanged();
    }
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

QCoro::Task<void> SearchTopStore::ensureLookup(QString appId, QString storefront) {
    const QString key = appKey(appId, storefront);
    if (m_ownRatings.contains(key)) {
        co_return;
    }
    QStringList ids;
    ids.append(appId);
    const QHash<QString, ITunesApp> found =
        co_await m_client->lookupMany(ids, storefront.toLower());
    const auto app = found.constFind(appId);
    if (app != found.constEnd()) {
        m_ownRatings.insert(key, app->userRatingCount.value_or(0));
        notifyChanged();
    }
}

} // namespace vantora
