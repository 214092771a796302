#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include "appstore/AppReview.h"
#include "appstore/AppStoreClient.h"
#include "appstore/ITunesAppDetail.h"
#include "platform/CancellationToken.h"
#include "platform/Observable.h"

namespace vantora {

// What the competitor and watch pages show of one app in one storefront beyond its public
// facts: its full lookup record, its customer reviews and the loads under way. Kept in memory
// for the life of the process, never saved or refreshed. Lives on the main thread; changed()
// follows every change of its tables. Apps are keyed by the lower-cased storefront, "|" and
// the app id as given; review lists add "|" and the sort's feed word.
class CompetitorStore : public Observable {
    Q_OBJECT

public:
    using ReviewSort = AppStoreClient::ReviewSort;

    // The client must outlive the store.
    explicit CompetitorStore(AppStoreClient* client, QObject* parent = nullptr);
    ~CompetitorStore() override;

    static QString appKey(const QString& appId, const QString& storefront);
    static QString listKey(const QString& appId, const QString& storefront, ReviewSort sort);

    const QHash<QString, ITunesAppDetail>& details() const { return m_details; }
    // The first page of most recent reviews per app (empty when that page failed).
    const QHash<QString, QList<AppReview>>& reviews() const { return m_reviews; }
    const QSet<QString>& loading() const { return m_loading; }
    // The text of each app's last failed lookup.
    const QHash<QString, QString>& errors() const { return m_errors; }
    // Full review lists per list key.
    const QHash<QString, QList<AppReview>>& allReviews() const { return m_allReviews; }
    const QHash<QString, QList<AppReview>>& helpfulReviews() const { return m_helpfulReviews; }
    // Pages received so far by each full read under way.
    const QHash<QString, int>& readingPages() const { return m_readingPages; }

    std::optional<ITunesAppDetail> detail(const QString& appId, const QString& storefront) const;
    // The full list of the sort when read, else the sort's first page; none when neither is
    // known yet.
    std::optional<QList<AppReview>> reviewList(const QString& appId, const QString& storefront,
                                               ReviewSort sort) const;
    bool hasAllReviews(const QString& appId, const QString& storefront, ReviewSort sort) const;
    std::optional<int> readingPage(const QString& appId, const QString& storefront,
                                   ReviewSort sort) const;

    // Loads the app's record and its first page of most recent reviews, once the record is in.
    // A failed lookup leaves its text in errors() and is tried again by the next call.
    QCoro::Task<void> loadDetail(QString appId, QString storefront);
    // Loads the first page of most helpful reviews, once.
    QCoro::Task<void> loadHelpful(QString appId, QString storefront);
    // Reads the first page of a sort again when it is not held and not being read.
    QCoro::Task<void> loadFirstPage(QString appId, QString storefront, ReviewSort sort);
    // Whether the last read of that first page failed; a failed page is never kept as empty.
    bool firstPageFailed(const QString& appId, const QString& storefront, ReviewSort sort) const;
    // Reads feed pages 1 to 10 of one sort in turn until one comes back empty, keeping each
    // review once. A cancelled read, or one whose page fails, keeps nothing.
    QCoro::Task<void> loadAllReviews(QString appId, QString storefront, ReviewSort sort,
                                     CancellationToken token = {});


private:
    void keepFirstPage(const QString& key, const QString& pageKey, ReviewSort sort,
                       std::optional<QList<AppReview>> page);

    AppStoreClient* m_client;
    QHash<QString, ITunesAppDetail> m_details;
    QHash<QString, QList<AppReview>> m_reviews;
    QSet<QString> m_loading;
    QHash<QString, QString> m_errors;
    QHash<QString, QList<AppReview>> m_allReviews;
    QHash<QString, QList<AppReview>> m_helpfulReviews;
    QHash<QString, int> m_readingPages;
    // List keys of first pages being read and of those whose last read failed.
    QSet<QString> m_readingFirst;
    QSet<QString> m_failedFirst;
};

} // namespace vantora
