#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include "appstore/AppReview.h"
#include "appstore/AppStoreRecords.h"
#include "appstore/ITunesAppDetail.h"
#include "appstore/RequestEvents.h"
#include "appstore/SearchedApp.h"
#include "model/SerpEntry.h"
#include "model/ServiceLocations.h"
#include "platform/CancellationToken.h"
#include "platform/HttpClient.h"
#include "platform/UrlWithQuery.h"

namespace vantora {

class DiskCache;
class RateLimiter;

// Where the public App Store services live, and how long one request may take, silent or not.
struct AppStoreEndpoints {
    // Lookup, search and the chart and review feeds.
    QUrl storeBaseUrl = ServiceLocations::appStoreBaseURL();
    // The search-suggestion service.
    QUrl hintsBaseUrl = ServiceLocations::searchHintsBaseURL();
    double requestTimeoutSeconds = 60.0;
};

// The program's one gateway to the public App Store services. Lives on the main thread; its
// operations are coroutines that give the thread up while they wait, so several requests of
// one client may be in flight together; tests point it at fake services. Storefront codes must
// be two ASCII letters and app ids ASCII digits before they reach a URL path or a cache file
// name; anything else is treated as not found.
class AppStoreClient {
public:
    enum class ReviewSort { Recent, Helpful };

    static constexpr int hintsRpm = 150;

    AppStoreClient(std::shared_ptr<DiskCache> cache, std::shared_ptr<RateLimiter> limiter,
                   AppStoreEndpoints endpoints = {});
    ~AppStoreClient();
    AppStoreClient(const AppStoreClient&) = delete;
    AppStoreClient& operator=(const AppStoreClient&) = delete;

    // Ends every request under way, and every wait of one for its limiter's turn, with
    // CancelledError before it returns, and every later one at its start. The owner calls it
    // first as it goes, while what the requests serve still exists; the client's own end does too.
    void endRequests() { m_http.endRequests(); }

    RateLimiter& limiter() const { return *m_limiter; }
    RateLimiter& hintsLimiter() const { return *m_hintsLimiter; }
    DiskCache& cache() const { return *m_cache; }
    const AppStoreEndpoints& endpoints() const { return m_endpoints; }

    // One GET; every HTTP status comes back as an answer, transport failures are thrown. The
    // events hear when it is sent and how it ends.
    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers,
                                          CancellationToken token = {}, RequestEvents events = {});

    // How long a service found unreachable counts as such, unless it answers meanwhile.
    static constexpr double unreachablePauseSeconds = 60;

    // Called, in the middle of the failing request, with the origin of the service (see
    // originOf) whenever a request finds it cannot be reached (no connection, unknown host, no
    // answer within the time-out): work that only makes sense with that service can stop there
    // instead of sitting out retries that cannot help.
    void setOnUnreachable(std::function<void(const QString& origin)> callback) {
        m_onUnreachable = std::move(callback);
    }
    // Whether the service at the URL's origin was found unreachable less than
    // unreachablePauseSeconds ago (on the Clock's uptime) and has not answered since.
    bool isUnreachable(const QUrl& url) const;
    // "scheme://host:port" of a URL, the port spelled out: what tells two services apart.
    static QString originOf(const QUrl& url);

    // One app's record, kept in the "listing" bucket without expiry; refresh skips the copy.
    QCoro::Task<ITunesApp> listing(QString id, QString country, bool refresh);
    QCoro::Task<ITunesAppDetail> detail(QString id, QString country);
    // Details of many apps, 50 ids a request, keyed by decimal trackId; throws only
    // CancelledError, once the client's requests are ended.
    QCoro::Task<QHash<QString, ITunesAppDetail>> lookup(QStringList ids, QString country);
    // The app ids of the free (or grossing) chart, optionally of one genre, in chart order.
    QCoro::Task<QStringList> topChart(bool free, QString country, std::optional<int> genre);
    // One page (1 to 10) of an app's customer reviews; never throws.
    QCoro::Task<QList<AppReview>> reviews(QString id, QString country, int page,
                                                  ReviewSort sort);
    // The same page, or none when the feed did not answer it, so a caller can tell a failed
    // read from the end of the feed.
    QCoro::Task<std::optional<QList<AppReview>>> reviewPage(QString id, QString country,
                                                            int page, ReviewSort sort);
    // Apps of many ids through the day-long "appinfo" cache; never throws.
    QCoro::Task<QHash<QString, ITunesApp>> lookupMany(QStringList ids, QString country);
    // One store search through the "serp" cache and the search limiter; the events hear of
    // each attempt sent to the store.
    QCoro::Task<ITunesResponse> search(QString term, QString country, int limit,
                                               bool refresh, bool saveToCache, int attempts,
                                               CancellationToken token = {},
                                               RequestEvents events = {});
    QCoro::Task<QList<SerpEntry>> searchDefault(QString term, QString country, int limit,
                                                        CancellationToken token = {});
    // Searches two at a time; a failed term maps to an empty list. Never throws.
    QCoro::Task<QHash<QString, QList<SerpEntry>>>
    searchMany(QStringList terms, QString country, int limit,
               std::function<void(int done, int total)> progress = {},
               CancellationToken token = {});
    // Searches one after another, pooling the apps by how many searches found them.
    QCoro::Task<QList<SearchedApp>>
    appsForSearches(QStringList terms, QString country, int limit, CancellationToken token = {});
    // The store's search suggestions for a prefix, through the "hints" bucket; the events hear
    // of each attempt sent to the service.
    QCoro::Task<QStringList> hints(QString prefix, QString country,
                                           std::optional<double> maxAgeSeconds,
                                           CancellationToken token = {},
                                           RequestEvents events = {});

private:
    // The most ids one lookup request carries.
    static constexpr qsizetype kLookupChunk = 50;

    // The lookup request of some ids in one storefront.
    QUrl lookupUrl(const QStringList& ids, const QString& country) const;
    // The body of a successful lookup of one id; any other status throws AppStoreError::http.
    QCoro::Task<QByteArray> fetchLookup(QString id, QString country);

    std::shared_ptr<DiskCache> m_cache;
    std::shared_ptr<RateLimiter> m_limiter;
    std::unique_ptr<RateLimiter> m_hintsLimiter;
    AppStoreEndpoints m_endpoints;
    HttpClient m_http;
    std::function<void(const QString& origin)> m_onUnreachable;
    // Set as the client goes: work of its own that outlives it starts nothing more on it.
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
    // When (uptime) each origin was last found unreachable; an answer removes its entry.
    QHash<QString, double> m_unreachableAt;
};

// The feed word of a review order ("mostrecent", "mosthelpful"), and back.
QString reviewSortRawValue(AppStoreClient::ReviewSort sort);
std::optional<AppStoreClient::ReviewSort> reviewSortFromRawValue(const QString& raw);

// The statuses with which the services say a client asks too often.
bool isThrottledStatus(int status);

// A storefront code that may name a file or a URL path: exactly two ASCII letters.
bool isStorefrontCode(const QString& code);
// An app id that may name a file or a URL path: one or more ASCII digits.
bool isAppId(const QString& id);

} // namespace vantora
