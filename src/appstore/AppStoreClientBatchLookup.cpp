/*
 * Answers many app ids at once in three passes: copies less than a day old, then store requests
 * for the rest, then copies of any age for what the store did not deliver. Each answer from the
 * store is written back to the cache, which feeds the first and last pass of later calls. Failures
 * are absorbed per chunk, so the result may hold fewer apps than were asked for.
 */
#include "appstore/AppStoreClient.h"

#include <qcorofuture.h>

#include "appstore/DecodedAnswer.h"
#include "model/DiskCache.h"
#include "platform/Error.h"

namespace vantora {

namespace {

constexpr double kFreshSeconds = 86400.0;

QString appInfoKey(const QString& country, const QString& id) {
    return country + u'-' + id;
}

// An absent, too old or undecodable copy gives none, so the caller treats all three alike; without
// a maxAge a copy of any age will do.
std::optional<ITunesApp> cachedApp(DiskCache& cache, const QString& key,
                                   std::optional<double> maxAge) {
    const std::optional<QByteArray> bytes = cache.read(QStringLiteral("appinfo"), key, maxAge);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return ITunesApp::decode(*bytes);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<QHash<QString, ITunesApp>> AppStoreClient::lookupMany(QStringList ids,
                                                                  QString country) {
    QHash<QString, ITunesApp> found;
    if (!isStorefrontCode(country)) {
        co_return found;
    }
    ids.removeDuplicates();
    QStringList missing;
    for (const QString& id : std::as_const(ids)) {
        // Ids become part of a cache key and a URL, so one that is not all digits is dropped here
        // and never appears in the result.
        if (!isAppId(id)) {
            continue;
        }
        if (auto app = cachedApp(*m_cache, appInfoKey(country, id), kFreshSeconds)) {
            found.insert(id, *app);
        } else {
            missing.append(id);
        }
    }
    // With 120 missing ids the chunks hold 50, 50 and 20; mid() stops at the end of the list.
    for (qsizetype start = 0; start < missing.size(); start += kLookupChunk) {
        const QStringList chunk = missing.mid(start, kLookupChunk);
        try {
            const HttpResponse response = co_await get(lookupUrl(chunk, country), {});
            if (response.status != 200) {
                continue;
            }
            const DecodedAnswer decoded = co_await DecodedAnswer::away(response.body);
            if (!decoded.response) {
                continue;
            }
            for (const ITunesApp& app : decoded.response->results) {
                const QString id = QString::number(app.trackId);
                found.insert(id, app);
                // An id that does not print as plain digits, such as a negative one, is returned
                // to the caller but gets no cache entry.
                if (!isAppId(id)) {
                    continue;
                }
                try {
                    m_cache->write(EncodableApp(app).encode(), QStringLiteral("appinfo"),
                                   appInfoKey(country, id));
                } catch (const Error&) {
                    // An app that cannot be written is still answered.
                }
            }
        } catch (const Error&) {
            // A chunk that fails is answered from older copies below, where there are any.
        }
    }
    for (const QString& id : std::as_const(missing)) {
        if (found.contains(id)) {
            continue;
        }
        if (auto app = cachedApp(*m_cache, appInfoKey(country, id), std::nullopt)) {
            found.insert(id, *app);
        }
    }
    co_return found;
}

} // namespace vantora
