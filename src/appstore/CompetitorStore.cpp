#include "appstore/CompetitorStore.h"

#include "platform/FailureText.h"
#include "platform/ScopeExit.h"

namespace vantora {

namespace {

constexpr int kLastPage = 10;

} // namespace

CompetitorStore::CompetitorStore(AppStoreClient* client, QObject* parent)
    : Observable(parent)
    , m_client(client) {}

CompetitorStore::~CompetitorStore() = default;

QString CompetitorStore::appKey(const QString& appId, const QString& storefront) {
    return storefront.toLower() + u'|' + appId;
}

QString CompetitorStore::listKey(const QString& appId, const QString& storefront, ReviewSort sort) {
    return appKey(appId, storefront) + u'|' + reviewSortRawValue(sort);
}

std::optional<ITunesAppDetail> CompetitorStore::detail(const QString& appId,
                                                       const QString& storefront) const {
    const auto found = m_details.constFind(appKey(appId, storefront));
    if (found == m_details.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QList<AppReview>> CompetitorStore::reviewList(const QString& appId,
                                                            const QString& storefront,
                                                            ReviewSort sort) const {
    const auto all = m_allReviews.constFind(listKey(appId, storefront, sort));
    if (all != m_allReviews.constEnd()) {
        return *all;
    }
    const auto& firstPages = sort == ReviewSort::Helpful ? m_helpfulReviews : m_reviews;
    const auto page = firstPages.constFind(appKey(appId, storefront));
    if (page == firstPages.constEnd()) {
        return std::nullopt;
    }
    return *page;
}

bool CompetitorStore::hasAllReviews(const QString& appId, const QString& storefront,
                                    ReviewSort sort) const {
    return m_allReviews.contains(listKey(appId, storefront, sort));
}

std::optional<int> CompetitorStore::readingPage(const QString& appId, const QString& storefront,
                                                ReviewSort sort) const {
    const auto found = m_readingPages.constFind(listKey(appId, storefront, sort));
    if (found == m_readingPages.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

QCoro::Task<void> CompetitorStore::loadDetail(QString appId, QString storefront) {
    const QString key = appKey(appId, storefront);
    if (m_details.contains(key) || m_loading.contains(key)) {
        co_return;
    }
    // Set before the first request, so a call made meanwhile sends nothing.
    m_loading.insert(key);
    notifyChanged();
    const auto done = ScopeExit([this, key] {
        m_loading.remove(key);
        notifyChanged();
    });

    const QString country = storefront.toLower();
    auto record = m_client->detail(appId, country);
    auto firstPage = m_client->reviews(appId, country, 1, ReviewSort::Recent);
    try {
        ITunesAppDetail loaded = co_await std::move(record);
        m_details.insert(key, std::move(loaded));
        m_errors.remove(key);
    } catch (...) {
        m_errors.insert(key, failureText(std::current_exception()));
    }
    notifyChanged();
    QList<AppReview> page = co_await std::move(firstPage);
    m_reviews.insert(key, std::move(page));
    notifyChanged();
}

QCoro::Task<void> CompetitorStore::loadHelpful(QString appId, QString storefront) {
    const QString key = appKey(appId, storefront);
    if (m_helpfulReviews.contains(key)) {
        co_return;
    }
    QList<AppReview> page =
        co_await m_client->reviews(appId, storefront.toLower(), 1, ReviewSort::Helpful);
    m_helpfulReviews.insert(key, std::move(page));
    notifyChanged();
}

QCoro::Task<void> CompetitorStore::loadAllReviews(QString appId, QString storefront,
                                                  ReviewSort sort, CancellationToken token) {
    const QString key = listKey(appId, storefront, sort);
    if (m_allReviews.contains(key) || m_readingPages.contains(key)) {
        co_return;
    }
    m_readingPages.insert(key, 0);
    notifyChanged();
    const QString country = storefront.toLower();
    QSet<QString> seen;
    QList<AppReview> gathered;
    for (int page = 1; page <= kLastPage; ++page) {
        const QList<AppReview> reviews = co_await m_client->reviews(appId, country, page, sort);
        m_readingPages.insert(key, page);
        notifyChanged();
        if (token.isCancelled()) {
            m_readingPages.remove(key);
            notifyChanged();
            co_return;
        }
        if (reviews.isEmpty()) {
            break;
        }
        for (const AppReview& review : reviews) {
            if (!seen.contains(review.id)) {
                seen.insert(review.id);
                gathered.append(review);
            }
        }
    }
    m_allReviews.insert(key, gathered);
    m_readingPages.remove(key);
    notifyChanged();
}

} // namespace vantora
