/*
 * Fetches search suggestions for a prefix, from the cache when an entry is fresh enough and
 * otherwise from the service. A request first waits for a turn from the hints limiter; a throttled
 * answer slows that limiter and is tried again, while other bad statuses fail at once. The
 * property-list answer is reduced to a list of texts, which is cached as JSON and returned.
 */
#include "appstore/AppStoreClient.h"

#include <QJsonArray>
#include <QVariantList>
#include <QVariantMap>

#include "appstore/AppStoreError.h"
#include "model/DiskCache.h"
#include "model/RateLimiter.h"
#include "model/Storefront.h"
#include "platform/EitherCancellation.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/PlistReader.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

constexpr int kHintAttempts = 3;
// Multiplied by the attempt number: three throttled answers in a row give penalties of 45, 90 and
// 135 seconds.
constexpr double kHintPenaltyStepSeconds = 45.0;

// Prefixes that differ only in case share one entry; surrounding spaces keep them apart.
QString hintsKey(const QString& prefix, const QString& country) {
    // Only the key is lower-cased; the request sends the prefix as typed, so the answer fetched
    // for "Cat" also serves "cat".
    return country + u'-' + cacheFileKey({country, prefix.toLower()});
}

// The suggestion texts of a property-list answer; another shape gives none.
QStringList suggestionsOf(const QVariant& root) {
    QStringList terms;
    if (root.typeId() != QMetaType::QVariantMap) {
        return terms;
    }
    const QVariant hints = root.toMap().value(QStringLiteral("hints"));
    if (hints.typeId() != QMetaType::QVariantList) {
        return terms;
    }
    const QVariantList entries = hints.toList();
    // One entry that is not a map voids the whole answer, whereas a map without a text term is
    // merely skipped below. So a good entry next to a bare number gives nothing, but next to a map
    // whose term is a number it still counts.
    for (const QVariant& entry : entries) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            return {};
        }
    }
    for (const QVariant& entry : entries) {
        const QVariant term = entry.toMap().value(QStringLiteral("term"));
        if (term.typeId() != QMetaType::QString) {
            continue;
        }
        const QString trimmed = TextForms::trimSpacesAndTabs(term.toString());
        if (!trimmed.isEmpty()) {
            terms.append(trimmed);
        }
    }
    return terms;
}

} // namespace

QCoro::Task<QStringList> AppStoreClient::hints(QString prefix, QString country,
                                               std::optional<double> maxAgeSeconds,
                                               CancellationToken token, RequestEvents events) {
    const std::optional<QString> storeFrontId =
        isStorefrontCode(country) ? storefrontForCode(country).storeFrontId() : std::nullopt;
    // Checked before the cache is touched, because the country is part of the entry's key.
    if (!storeFrontId) {
        throw AppStoreError::network(QStringLiteral("No storefront for ") + country);
    }
    const QString key = hintsKey(prefix, country);
    if (auto bytes = m_cache->read(QStringLiteral("hints"), key, maxAgeSeconds)) {
        try {
            co_return decodeStringList(parseJson(*bytes), QStringLiteral("hints"));
        } catch (const Error&) {
            // An unreadable entry is replaced by the next answer.
        }
    }
    const QUrl url = urlWithQuery(
        m_endpoints.hintsBaseUrl, QStringLiteral("/WebObjects/MZSearchHints.woa/wa/hints"),
        {{QStringLiteral("clientApplication"), QStringLiteral("Software")},
         {QStringLiteral("term"), prefix}});
    if (!url.isValid()) {
        throw AppStoreError::network(QStringLiteral("Bad autocomplete prefix"));
    }
    const HttpHeaders headers{{"X-Apple-Store-Front", (*storeFrontId + "-1,29").toUtf8()}};
    for (int attempt = 1; attempt <= kHintAttempts; ++attempt) {
        // Waiting for a turn is not an HTTP request, so endRequests() can break it off only
        // through this pairing with the caller's own token.
        const EitherCancellation turn(token, m_http.requestsEnded());
        co_await m_hintsLimiter->acquire(turn.token());
        const HttpResponse response = co_await get(url, headers, token, events);
        if (isThrottledStatus(response.status)) {
            // The last attempt is penalized too, before it throws: the limiter is shared, so later
            // calls for other prefixes also hold back.
            m_hintsLimiter->penalize(kHintPenaltyStepSeconds * attempt);
            if (attempt == kHintAttempts) {
                throw AppStoreError::throttled(prefix);
            }
            continue;
        }
        if (response.status != 200) {
            throw AppStoreError::http(response.status, prefix);
        }
        const QStringList terms = suggestionsOf(PlistReader::read(response.body));
        // An empty list is stored as well, so a prefix without suggestions is not asked again
        // while its entry is young enough for the caller.
        m_cache->write(JsonWriter::write(QJsonArray::fromStringList(terms)),
                       QStringLiteral("hints"), key);
        co_return terms;
    }
    throw AppStoreError::throttled(prefix);
}

} // namespace vantora
