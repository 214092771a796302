/*
 * Answers a glance at a store search from an in-memory table that holds one answer per search and
 * storefront, and clears the disk cache on request. An answer is reused only while its day equals
 * today's, so the first glance on a new day asks the store again and overwrites the old entry.
 */
#include "analysis/AnalysisSession.h"

#include "appstore/SearchKey.h"
#include "appstore/SearchTop.h"
#include "appstore/SearchTopStore.h"
#include "model/DiskCache.h"
#include "platform/Clock.h"

namespace vantora {

namespace {

constexpr int glanceLimit = 200;
constexpr int glanceAttempts = 3;

} // namespace

QCoro::Task<QList<ITunesApp>> AnalysisSession::glance(QString search, QString storefront) {
    const QString key = SearchKey::inStorefront(storefront, search);
    const QString today = Clock::current().today();
    const auto known = m_glances.constFind(key);
    if (known != m_glances.constEnd() && known->day == today) {
        co_return known->apps;
    }
    QPointer<AnalysisSession> self(this);
    // Always asks the store afresh and keeps the answer out of the disk cache: a glance is
    // about today's order.
    auto searching = m_lookupClient->search(search, storefront.toLower(), glanceLimit, true, false,
                                            glanceAttempts);
    const ITunesResponse response = co_await std::move(searching);
    // The session may be gone after the wait; the caller still gets the results, but no member may
    // be touched.
    if (!self) {
        co_return response.results;
    }
    m_glances.insert(key, Glance{today, response.results});
    notifyChanged();
    m_searchTops->fillTopResults(SearchTop::fromResults(today, response.results), storefront,
                                 search);
    co_return response.results;
}

QCoro::Task<void> AnalysisSession::clearCache() {
    m_cache->clear();
    co_return;
}

} // namespace vantora
