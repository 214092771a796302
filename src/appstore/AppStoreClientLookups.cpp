/*
 * Reads single apps, batches of details, charts and review pages from the store. Each operation
 * checks its ids and storefront before building a path or cache key from them, then goes through
 * get(), which returns bad statuses as ordinary answers, so each caller tests for 200 itself.
 * listing() and detail() share fetchLookup() and throw on failure, as topChart() does for a bad
 * status; lookup() and reviewPage() turn most failures into missing results. Only listing() uses
 * the cache here.
 */
#include "appstore/AppStoreClient.h"

#include <functional>
#include <optional>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "appstore/AppStoreError.h"
#include "appstore/StoreFeed.h"
#include "model/DiskCache.h"
#include "platform/Error.h"
#include "platform/WorkerPool.h"

namespace vantora {

namespace {

// For id "555" and country "gb" the key is "listing-555-gb", so each storefront keeps its own
// copy.
QString listingKey(const QString& id, const QString& country) {
    return QStringLiteral("listing-%1-%2").arg(id, country);
}

QString chartName(bool free) {
    return free ? QStringLiteral("topfreeapplications") : QStringLiteral("topgrossingapplications");
}

} // namespace

// The arguments are taken by value because the coroutine is suspended during the request, when a
// reference to a caller's temporary could already dangle.
QCoro::Task<QByteArray> AppStoreClient::fetchLookup(QString id, QString country) {
    const QUrl url = lookupUrl(QStringList{id}, country);
    HttpResponse response = co_await get(url, HttpHeaders());
    if (response.status != 200) {
        throw AppStoreError::http(response.status, id);
    }
    co_return std::move(response.body);
}

QCoro::Task<ITunesApp> AppStoreClient::listing(QString id, QString country, bool refresh) {
    if (!isAppId(id) || !isStorefrontCode(country)) {
        throw AppStoreError::notFound(id, country);
    }
    const QString key = listingKey(id, country);
    // A refresh skips only the read: the new answer still replaces the stored copy. If the request
    // fails, the error reaches the caller and the old copy stays as it was.
    if (!refresh) {
        if (auto bytes = m_cache->read(QStringLiteral("listing"), key)) {
            try {
                co_return ITunesApp::decode(*bytes);
            } catch (const Error&) {
                // A copy that no longer reads is replaced by a fresh answer below.
            }
        }
    }
    const ITunesResponse answer = ITunesResponse::decode(co_await fetchLookup(id, country));
    // The store can answer 200 with no results, which is how an id it does not carry in this
    // country shows up; first() on an empty list would be invalid.
    if (answer.results.isEmpty()) {
        throw AppStoreError::notFound(id, country);
    }
    // Refers into answer, which lives in the coroutine until co_return has copied the app out.
    const ITunesApp& app = answer.results.first();
    try {
        m_cache->write(EncodableApp(app).encode(), QStringLiteral("listing"), key);
    } catch (const Error&) {
        // An app that cannot be written is still answered.
    }
    co_return app;
}

QCoro::Task<ITunesAppDetail> AppStoreClient::detail(QString id, QString country) {
    if (!isAppId(id) || !isStorefrontCode(country)) {
        throw AppStoreError::notFound(id, country);
    }
    const QList<ITunesAppDetail> details =
        ITunesAppDetail::decodePayload(co_await fetchLookup(id, country));
    // Nothing is cached on this path, so each call sends its own request.
    if (details.isEmpty()) {
        throw AppStoreError::notFound(id, country);
    }
    co_return details.first();
}

QCoro::Task<QHash<QString, ITunesAppDetail>> AppStoreClient::lookup(QStringList ids,
                                                                    QString country) {
    QHash<QString, ITunesAppDetail> found;
    if (!isStorefrontCode(country)) {
        co_return found;
    }
    // Malformed ids are left out before chunking, so one bad id cannot spoil the request it would
    // have shared with 49 others.
    QStringList wanted;
    for (const QString& id : ids) {
        if (isAppId(id)) {
            wanted.append(id);
        }
    }
    for (qsizetype start = 0; start < wanted.size(); start += kLookupChunk) {
        const QStringList chunk = wanted.mid(start, kLookupChunk);
        try {
            const HttpResponse response = co_await get(lookupUrl(chunk, country), {});
            if (response.status != 200) {
                continue;
            }
            // A chunk of long listings took milliseconds to decode: a worker takes it from the
            // window's thread.
            using Details = std::optional<QList<ITunesAppDetail>>;
            // The lambda holds its own handle on the body, whose bytes QByteArray shares rather
            // than copies, so the worker does not depend on the response object. Decoding errors
            // are turned into an empty optional inside it and do not have to cross the future.
            const std::function<Details()> decode = [body = response.body]() -> Details {
                try {
                    return ITunesAppDetail::decodePayload(body);
                } catch (const Error&) {
                    // An unreadable chunk leaves its apps out, as one that fails to arrive.
                    return std::nullopt;
                }
            };
            const Details details = co_await QtConcurrent::run(workerPool(), decode);
            if (!details) {
                continue;
            }
            for (const ITunesAppDetail& detail : *details) {
                // Keyed by the id in the answer rather than by position, since the answer may hold
                // fewer apps than the chunk asked for.
                found.insert(QString::number(detail.trackId), detail);
            }
        } catch (const CancelledError&) {
            // The requests were ended: the caller's work ends with them.
            throw;
        } catch (const Error&) {
            // A chunk that fails leaves its apps out; the next chunk follows.
        }
    }
    co_return found;
}

QCoro::Task<QStringList> AppStoreClient::topChart(bool free, QString country,
                                                  std::optional<int> genre) {
    if (!isStorefrontCode(country)) {
        co_return QStringList();
    }
    // The free chart of "us" with genre 7 becomes
    // "/us/rss/topfreeapplications/limit=200/genre=7/json"; the genre has to be added before the
    // closing "/json".
    QString path = QStringLiteral("/%1/rss/%2/limit=200").arg(country, chartName(free));
    if (genre) {
        path += QStringLiteral("/genre=") + QString::number(*genre);
    }
    path += QStringLiteral("/json");
    const HttpResponse response =
        co_await get(urlWithQuery(m_endpoints.storeBaseUrl, path, {}), {});
    if (response.status != 200) {
        throw AppStoreError::http(response.status, chartName(free));
    }
    co_return parseTopChart(response.body);
}

QCoro::Task<QList<AppReview>> AppStoreClient::reviews(QString id, QString country, int page,
                                                      ReviewSort sort) {
    // Folds a failed read and an empty page into the same empty list; callers that must tell them
    // apart use reviewPage().
    auto reading = reviewPage(std::move(id), std::move(country), page, sort);
    std::optional<QList<AppReview>> found = co_await std::move(reading);
    co_return found.value_or(QList<AppReview>());
}

QCoro::Task<std::optional<QList<AppReview>>>
AppStoreClient::reviewPage(QString id, QString country, int page, ReviewSort sort) {
    // Gives an empty page, not none: a caller that pages upwards sees page 11 as the end of the
    // feed rather than as a failure, and no request is sent.
    if (page < 1 || page > 10 || !isAppId(id) || !isStorefrontCode(country)) {
        co_return QList<AppReview>();
    }
    // Page 2 of app 555 in "gb", newest first, reads
    // "/gb/rss/customerreviews/page=2/id=555/sortby=mostrecent/json".
    const QString path = QStringLiteral("/%1/rss/customerreviews/page=%2/id=%3/sortby=%4/json")
                             .arg(country, QString::number(page), id, reviewSortRawValue(sort));
    try {
        const HttpResponse response =
            co_await get(urlWithQuery(m_endpoints.storeBaseUrl, path, {}), {});
        // A bad status and an error thrown while fetching or parsing both end as none, so the
        // caller learns that the page failed but not why.
        if (response.status != 200) {
            co_return std::nullopt;
        }
        co_return parseReviewFeed(response.body);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

} // namespace vantora
