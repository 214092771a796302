/*
 * Loads app records and customer reviews through the client and keeps them in tables that the
 * pages read. Each load first checks the tables and the marks of reads under way, then sets its
 * own mark before it first waits, so a repeated call returns without a second request. Records and
 * first pages are held by app key; full lists, page counts and first-page marks are held by list
 * key. Listeners are notified when a mark is set and again when the result is in.
 */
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

// App "123" in "US" gives "us|123", the same key as for "us".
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
    // The full list wins over the first page, which stays in its own table after a full read.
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

// A value of 0 means that a full read has begun but no page has come back; none means that no full
// read is under way.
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
    // With the record held, this returns even if the first page of reviews failed; loadFirstPage()
    // is the way to read that page again.
    if (m_details.contains(key) || m_loading.contains(key)) {
        co_return;
    }
    // Set before the first request, so a call made meanwhile sends nothing.
    m_loading.insert(key);
    notifyChanged();
    // Clears the mark on every way out, early return and exception included. Left behind, it would
    // block all later loads of this app.
    const auto done = ScopeExit([this, key] {
        m_loading.remove(key);
        notifyChanged();
    });

    const QString country = storefront.toLower();
    const QString pageKey = listKey(appId, storefront, ReviewSort::Recent);
    // loadFirstPage() may already hold or be reading this page; then only the record is loaded
    // here.
    const bool readsPage = !m_reviews.contains(key) && !m_readingFirst.contains(pageKey);
    if (readsPage) {
        m_readingFirst.insert(pageKey);
    }
    // Both tasks are created before either is awaited. A QCoro task starts running when it is
    // created, so the lookup and the review page proceed side by side.
    auto record = m_client->detail(appId, country);
    std::optional<QCoro::Task<std::optional<QList<AppReview>>>> firstPage;
    if (readsPage) {
        firstPage.emplace(m_client->reviewPage(appId, country, 1, ReviewSort::Recent));
    }
    try {
        ITunesAppDetail loaded = co_await std::move(record);
        m_details.insert(key, std::move(loaded));
        // The text of an earlier failure stays readable during a new try and goes away only on
        // success.
        m_errors.remove(key);
    } catch (...) {
        m_errors.insert(key, failureText(std::current_exception()));
    }
    // Lets the pages show the record, or its error, while the reviews are still on their way.
    notifyChanged();
    if (!firstPage) {
        co_return;
    }
    std::optional<QList<AppReview>> page = co_await std::move(*firstPage);
    keepFirstPage(key, pageKey, ReviewSort::Recent, std::move(page));
}

QCoro::Task<void> CompetitorStore::loadHelpful(QString appId, QString storefront) {
    auto reading = loadFirstPage(std::move(appId), std::move(storefront), ReviewSort::Helpful);
    co_await std::move(reading);
}

QCoro::Task<void> CompetitorStore::loadFirstPage(QString appId, QString storefront,
                                                 ReviewSort sort) {
    const QString key = appKey(appId, storefront);
    const QString pageKey = listKey(appId, storefront, sort);
    const auto& held = sort == ReviewSort::Helpful ? m_helpfulReviews : m_reviews;
    if (held.contains(key) || m_readingFirst.contains(pageKey)) {
        co_return;
    }
    m_readingFirst.insert(pageKey);
    // A new read withdraws the earlier failure, so firstPageFailed() is false until this one ends.
    m_failedFirst.remove(pageKey);
    notifyChanged();
    auto reading = m_client->reviewPage(appId, storefront.toLower(), 1, sort);
    std::optional<QList<AppReview>> page = co_await std::move(reading);
    keepFirstPage(key, pageKey, sort, std::move(page));
}

bool CompetitorStore::firstPageFailed(const QString& appId, const QString& storefront,
                                      ReviewSort sort) const {
    return m_failedFirst.contains(listKey(appId, storefront, sort));
}

// Common end of both ways to read a first page. An empty page that was answered is kept as a
// result, so it counts as held and is not read again.
void CompetitorStore::keepFirstPage(const QString& key, const QString& pageKey, ReviewSort sort,
                                    std::optional<QList<AppReview>> page) {
    m_readingFirst.remove(pageKey);
    if (page) {
        auto& held = sort == ReviewSort::Helpful ? m_helpfulReviews : m_reviews;
        held.insert(key, std::move(*page));
        m_failedFirst.remove(pageKey);
    } else {
        // An unanswered page is not an app without reviews: keep nothing, so it is read again.
        m_failedFirst.insert(pageKey);
    }
    notifyChanged();
}

QCoro::Task<void> CompetitorStore::loadAllReviews(QString appId, QString storefront,
                                                  ReviewSort sort, CancellationToken token) {
    const QString key = listKey(appId, storefront, sort);
    // A second call returns at once without waiting for the read under way, and its token has no
    // effect on that read.
    if (m_allReviews.contains(key) || m_readingPages.contains(key)) {
        co_return;
    }
    // Serves as the mark of a read under way and as the starting value of its progress.
    m_readingPages.insert(key, 0);
    notifyChanged();
    const QString country = storefront.toLower();
    QSet<QString> seen;
    QList<AppReview> gathered;
    // Pages are read in turn, not together, because an empty one ends the list. If all ten hold
    // reviews, the loop runs out and the list is kept as it stands.
    for (int page = 1; page <= kLastPage; ++page) {
        auto reading = m_client->reviewPage(appId, country, page, sort);
        const std::optional<QList<AppReview>> answered = co_await std::move(reading);
        m_readingPages.insert(key, page);
        notifyChanged();
        // A cancelled read, or a page the feed did not answer, would leave a list that only
        // looks whole: keep nothing, so Load All is offered again.
        if (token.isCancelled() || !answered) {
            m_readingPages.remove(key);
            notifyChanged();
            co_return;
        }
        const QList<AppReview>& reviews = *answered;
        if (reviews.isEmpty()) {
            break;
        }
        for (const AppReview& review : reviews) {
            // The ids are remembered across pages: page 1 with a and b, then page 2 with b and c,
            // gives a, b, c in feed order.
            if (!seen.contains(review.id)) {
                seen.insert(review.id);
                gathered.append(review);
            }
        }
    }
    // An empty first page stores an empty list, which hasAllReviews() counts as read. The list
    // goes in and the mark comes out before one notification, so listeners see both together.
    m_allReviews.insert(key, gathered);
    m_readingPages.remove(key);
    notifyChanged();
}

} // namespace vantora
