/*
 * Answers App Store searches from the disk cache where it can and from the iTunes search service
 * otherwise, with requests held back by the client's rate limiter. search() does the fetching,
 * retrying and caching, and the other methods are built on it. searchDefault() cuts one answer
 * down to short entries, searchMany() runs that for several terms at a time, and appsForSearches()
 * goes through its terms one by one and ranks the pooled apps. The first two pass failures on as
 * exceptions, while the last two go on without the term that failed.
 */
#include "appstore/AppStoreClient.h"

#include <algorithm>

#include <qcorofuture.h>

#include "appstore/DecodedAnswer.h"
#include "appstore/SearchKey.h"
#include "appstore/AppStoreError.h"
#include "model/DiskCache.h"
#include "model/RateLimiter.h"
#include "platform/Async.h"
#include "platform/EitherCancellation.h"
#include "platform/Error.h"
#include "platform/TextForms.h"
#include "platform/ConcurrentMap.h"

namespace vantora {

namespace {

// Given to the limiter after a throttled answer. The limiter belongs to the client, so the penalty
// outlasts the search that caused it.
constexpr double kThrottlePenaltySeconds = 45.0;
constexpr int kSearchManyWidth = 2;
constexpr int kDefaultAttempts = 3;

// Searches that differ only in case or in surrounding spaces and tabs share one entry.
QString serpKey(const QString& term, const QString& country, int limit) {
    // The limit is part of the key because an answer cut at 10 results cannot stand in for one
    // asked with 50.
    return country + u'-' +
           cacheFileKey(
               {country, QString::number(limit), SearchKey::text(term)});
}

// A missing genre becomes an empty string and a missing rating count becomes 0, so an entry no
// longer tells "not given" from a real zero.
SerpEntry serpEntry(const ITunesApp& app) {
    return SerpEntry{QString::number(app.trackId), app.trackName,
                     app.primaryGenreName.value_or(QString()), app.userRatingCount.value_or(0)};
}

} // namespace

QCoro::Task<ITunesResponse> AppStoreClient::search(QString term, QString country, int limit,
                                                   bool refresh, bool saveToCache, int attempts,
                                                   CancellationToken token, RequestEvents events) {
    // A country that fails the check gets an empty answer instead of an error, before the cache or
    // the network is touched.
    if (!isStorefrontCode(country)) {
        co_return ITunesResponse{0, {}};
    }
    const QString key = serpKey(term, country, limit);
    // refresh skips the read alone; a good answer is still written under the same key when
    // saveToCache is set. A kept answer returns from here without using the limiter.
    if (!refresh) {
        if (auto bytes = m_cache->read(QStringLiteral("serp"), key)) {
            DecodedAnswer kept = co_await DecodedAnswer::away(std::move(*bytes));
            // An unreadable entry is passed over and replaced by the next good answer.
            if (kept.response) {
                co_return std::move(*kept.response);
            }
        }
    }
    const QUrl url = urlWithQuery(m_endpoints.storeBaseUrl, QStringLiteral("/search"),
                                  {{QStringLiteral("term"), term},
                                   {QStringLiteral("country"), country},
                                   {QStringLiteral("entity"), QStringLiteral("software")},
                                   {QStringLiteral("limit"), QString::number(limit)}});
    // Zero or a negative count still makes one attempt.
    attempts = std::max(attempts, 1);
    // Holds the last 200 or throttled status over all attempts, to choose the final error.
    // Throttled, throttled, then a transport failure ends as throttled, because a failure without
    // a status leaves the value alone. Throttled, then an unreadable 200 on the last attempt, ends
    // as a network error.
    int rememberedStatus = 0;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Asked again before each attempt, since penalties and other searches may have used up the
        // budget in the meantime.
        if (m_limiter->budgetExhausted()) {
            throw AppStoreError::throttled(term);
        }
        // The wait for a turn and the pause after a failure take this combined token, while the
        // request itself takes the caller's own.
        const EitherCancellation turn(token, m_http.requestsEnded());
        co_await m_limiter->acquire(turn.token());
        // Carried out of the handler because C++ does not allow co_await inside a catch block, and
        // the pause below has to be awaited.
        QString failure;
        try {
            const HttpResponse response = co_await get(url, {}, token, events);
            if (response.status == 200) {
                rememberedStatus = 200;
                DecodedAnswer decoded = co_await DecodedAnswer::away(response.body);
                if (!decoded.response) {
                    // Caught by the Error handler below, so an unreadable answer is tried again
                    // like a transport failure.
                    throw Error(decoded.failure);
                }
                if (saveToCache) {
                    // The bytes are stored as received, and only once they have decoded, so a
                    // later read goes through the same decoder.
                    m_cache->write(response.body, QStringLiteral("serp"), key);
                }
                co_return std::move(*decoded.response);
            }
            if (isThrottledStatus(response.status)) {
                rememberedStatus = response.status;
                m_limiter->penalize(kThrottlePenaltySeconds);
                if (attempt == attempts) {
                    throw AppStoreError::throttled(term);
                }
                // Skips the pause below; the limiter, now penalized, sets the wait at the top of
                // the next round.
                continue;
            }
            // A status that is neither 200 nor throttled ends the search at the first attempt,
            // without a retry.
            throw AppStoreError::http(response.status, term);
        } catch (const AppStoreError&) {
            throw;
        } catch (const CancelledError&) {
            throw;
        } catch (const Error& error) {
            failure = error.message();
        }
        // Transport failures and unreadable answers wait a growing pause, also after the last.
        co_await sleepFor(2.0 * attempt, turn.token());
        if (attempt == attempts) {
            if (isThrottledStatus(rememberedStatus)) {
                throw AppStoreError::throttled(term);
            }
            throw AppStoreError::network(
                QStringLiteral("iTunes search failed for \"%1\": %2").arg(term, failure));
        }
    }
    throw AppStoreError::throttled(term);
}

QCoro::Task<QList<SerpEntry>> AppStoreClient::searchDefault(QString term, QString country,
                                                            int limit, CancellationToken token) {
    // Reads the cache first and saves what it fetches. A failure of the search passes through to
    // the caller.
    QCoro::Task<ITunesResponse> pending =
        search(term, country, limit, false, true, kDefaultAttempts, token);
    const ITunesResponse response = co_await std::move(pending);
    QList<SerpEntry> entries;
    entries.reserve(response.results.size());
    for (const ITunesApp& app : response.results) {
        entries.append(serpEntry(app));
    }
    co_return entries;
}

QCoro::Task<QHash<QString, QList<SerpEntry>>>
AppStoreClient::searchMany(QStringList terms, QString country, int limit,
                           std::function<void(int, int)> progress, CancellationToken token) {
    // Named first: a temporary in an awaited expression is not safe with every compiler.
    // A search not yet started when the client goes never starts on it.
    std::function searchOne = [this, gone = m_gone, country, limit,
                               token](QString term) -> QCoro::Task<QList<SerpEntry>> {
        if (*gone) {
            throw CancelledError();
        }
        return searchDefault(std::move(term), country, limit, token);
    };
    auto pending = concurrentMap(terms, kSearchManyWidth, std::move(progress), searchOne);
    const auto outcomes = co_await std::move(pending);
    QHash<QString, QList<SerpEntry>> byTerm;
    // Outcomes are matched to terms by position. A failed search gives an empty list, the same as
    // a search without results, and for a repeated term the later outcome replaces the earlier
    // one.
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const auto& outcome = outcomes[i];
        byTerm.insert(terms[i], outcome.isSuccess() ? outcome.value() : QList<SerpEntry>());
    }
    co_return byTerm;
}

QCoro::Task<QList<SearchedApp>> AppStoreClient::appsForSearches(QStringList terms, QString country,
                                                                int limit,
                                                                CancellationToken token) {
    QList<SearchedApp> pooled;
    // Holds positions in pooled rather than pointers, because appending can move the elements.
    QHash<QString, qsizetype> indexByKey;
    for (const QString& term : std::as_const(terms)) {
        ITunesResponse response;
        try {
            response = co_await search(term, country, limit, false, true, kDefaultAttempts, token);
        } catch (const Error&) {
            continue;
        }
        for (qsizetype i = 0; i < response.results.size(); ++i) {
            const ITunesApp& app = response.results[i];
            // Ranks count from 1, in the order of the answer.
            const int rank = int(i + 1);
            const QString key = QString::number(app.trackId);
            auto found = indexByKey.constFind(key);
            if (found == indexByKey.constEnd()) {
                indexByKey.insert(key, pooled.size());
                pooled.append(SearchedApp{app, 1, rank});
            } else {
                // The record from the first appearance is kept, and only the counts change. An app
                // at rank 5 in one answer and rank 2 in another ends with 2 hits and best rank 2.
                SearchedApp& seen = pooled[*found];
                seen.hits += 1;
                seen.bestRank = std::min(seen.bestRank, rank);
            }
        }
    }
    // More hits come first, then the better best rank, then more ratings. An app with 2 hits and
    // best rank 9 therefore stands before one with 1 hit at rank 1. The stable sort leaves full
    // ties in the order they were first found.
    std::stable_sort(pooled.begin(), pooled.end(), [](const SearchedApp& a, const SearchedApp& b) {
        if (a.hits != b.hits) {
            return a.hits > b.hits;
        }
        if (a.bestRank != b.bestRank) {
            return a.bestRank < b.bestRank;
        }
        return a.app.userRatingCount.value_or(0) > b.app.userRatingCount.value_or(0);
    });
    co_return pooled;
}

} // namespace vantora
