#include "appstore/AppStoreClient.h"

#include <algorithm>

#include "model/DiskCache.h"
#include "model/RateLimiter.h"
#include "platform/Clock.h"
#include "platform/NetworkError.h"
#include "platform/ScopeExit.h"

namespace vantora {

namespace {
// The connection-level limit; each request also carries the endpoints' own time-out.
constexpr double kSessionTimeoutSeconds = 15.0;
} // namespace

AppStoreClient::AppStoreClient(std::shared_ptr<DiskCache> cache,
                               std::shared_ptr<RateLimiter> limiter, AppStoreEndpoints endpoints)
    : m_cache(std::move(cache))
    , m_limiter(std::move(limiter))
    , m_hintsLimiter(std::make_unique<RateLimiter>(hintsRpm))
    , m_endpoints(std::move(endpoints)) {
    m_http.setDefaultTimeout(kSessionTimeoutSeconds);
    m_http.allowPlainHttpToLoopbackFor(m_endpoints.storeBaseUrl);
    m_http.allowPlainHttpToLoopbackFor(m_endpoints.hintsBaseUrl);
    // The store's largest answers, 200 search results, are a few megabytes.
    m_http.setDefaultMaxBodyBytes(16 * 1024 * 1024);
    m_http.setDefaultHeader("User-Agent", "Vantora/0.1 (macOS)");
    m_http.setDefaultHeader("Accept", "application/json");
}

AppStoreClient::~AppStoreClient() {
    *m_gone = true;
    // Its requests resume here, while the members they touch as they end are whole.
    endRequests();
}

QCoro::Task<HttpResponse> AppStoreClient::get(QUrl url, HttpHeaders headers,
                                              CancellationToken token, RequestEvents events) {
    HttpRequest request("GET", std::move(url));
    request.headers = std::move(headers);
    request.timeoutSeconds = m_endpoints.requestTimeoutSeconds;
    // A store that sends a byte now and then is never silent for long: the time-out bounds the
    // whole request too.
    request.deadlineSeconds = m_endpoints.requestTimeoutSeconds;
    request.token = std::move(token);
    const QString origin = originOf(request.url);
    if (events.sent) {
        events.sent();
    }
    bool answered = false;
    // However the exchange ends, a failure and a cancellation included, the caller hears of it.
    const ScopeExit told([&events, &answered] {
        if (events.ended) {
            events.ended(answered);
        }
    });
    HttpResponse response;
    try {
        response = co_await m_http.send(std::move(request));
    } catch (const NetworkError& error) {
        // A service that stays silent past the time-out is as far out of reach as one that
        // refuses: a slow failure must not cost every later read the same wait.
        const bool unreachable = error.kind() == NetworkError::Kind::NoConnection ||
                                 error.kind() == NetworkError::Kind::HostNotFound ||
                                 error.kind() == NetworkError::Kind::TimedOut;
        if (unreachable) {
            m_unreachableAt.insert(origin, Clock::current().uptime());
            if (m_onUnreachable) {
                m_onUnreachable(origin);
            }
        }
        throw;
    }
    m_unreachableAt.remove(origin);
    answered = true;
    co_return response;
}

bool AppStoreClient::isUnreachable(const QUrl& url) const {
    const auto found = m_unreachableAt.constFind(originOf(url));
    return found != m_unreachableAt.constEnd() &&
           Clock::current().uptime() - *found < unreachablePauseSeconds;
}

QString AppStoreClient::originOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(port);
}

QUrl AppStoreClient::lookupUrl(const QStringList& ids, const QString& country) const {
    return urlWithQuery(
        m_endpoints.storeBaseUrl, QStringLiteral("/lookup"),
        {{QStringLiteral("id"), ids.join(u',')}, {QStringLiteral("country"), country}});
}

bool isThrottledStatus(int status) {
    return status == 403 || status == 429 || status == 503;
}

QString reviewSortRawValue(AppStoreClient::ReviewSort sort) {
    return sort == AppStoreClient::ReviewSort::Recent ? QStringLiteral("mostrecent")
                                                      : QStringLiteral("mosthelpful");
}

std::optional<AppStoreClient::ReviewSort> reviewSortFromRawValue(const QString& raw) {
    if (raw == QLatin1String("mostrecent")) {
        return AppStoreClient::ReviewSort::Recent;
    }
    if (raw == QLatin1String("mosthelpful")) {
        return AppStoreClient::ReviewSort::Helpful;
    }
    return std::nullopt;
}

bool isStorefrontCode(const QString& code) {
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
           });
}

bool isAppId(const QString& id) {
    return !id.isEmpty() &&
           std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace vantora
