/*
 * Signs and sends JSON requests to the App Store Connect API and repeats those that were rate
 * limited. A caller builds the address with url(), passing ids through pathSegment first, and
 * hands it to send, which checks the origin, takes a bearer token from token() and gives the
 * request to the HTTP client. The cached token and the last quota reading belong to the client, so
 * overlapping calls share them.
 */
#include "connect/ASCClient.h"

#include "connect/ASCError.h"
#include "model/ServiceLocations.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/FileWriting.h"
#include "platform/NetworkError.h"
#include "platform/UrlPolicy.h"
#include "platform/UrlWithQuery.h"

namespace vantora {

namespace {

// Runs in the constructor's initializer list, so key text that does not parse means no client ever
// exists.
ASCTokenSigner signerFor(const ASCCredentials& credentials) {
    std::optional<ASCSigningKey> key = ASCSigningKey::fromPem(credentials.privateKeyPEM);
    if (!key) {
        throw ASCCredentials::ValidationError(
            ASCCredentials::ValidationError::Kind::notAPrivateKey);
    }
    return {credentials, std::move(*key)};
}

} // namespace

QUrl ASCClient::defaultBaseURL() {
    return ServiceLocations::appStoreConnectBaseURL();
}

ASCClient::ASCClient(const ASCCredentials& credentials, QUrl baseURL)
    : m_signer(signerFor(credentials))
    , m_baseURL(std::move(baseURL)) {
    m_http.setDefaultTimeout(requestTimeoutSeconds);
    // Reads the member, because the baseURL parameter has already been moved from.
    m_http.allowPlainHttpToLoopbackFor(m_baseURL);
}

ASCClient::~ASCClient() = default;

QUrl ASCClient::url(const QString& path, const ASCQuery& query) const {
    QList<std::pair<QString, QString>> items;
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        items.append({it.key(), it.value()});
    }
    // "v1/apps" and "/v1/apps" give the same address.
    return urlWithQuery(m_baseURL, path.startsWith(u'/') ? path : u'/' + path, items);
}

QString ASCClient::pathSegment(const QString& id) {
    if (!isSafePathComponent(id)) {
        throw ASCError::notFound(QStringLiteral("“%1” is not an App Store Connect id.").arg(id));
    }
    return id;
}

QString ASCClient::token() {
    Clock& clock = Clock::current();
    // With a life of 900 seconds and a margin of 60, a token is reused for its first 840 seconds;
    // at exactly 60 left a new one is signed.
    if (m_cachedToken && clock.now().msecsTo(m_cachedToken->expires) > tokenMarginSeconds * 1000) {
        return m_cachedToken->value;
    }
    QString value = m_signer.sign(tokenLifetimeSeconds, clock.now());
    m_cachedToken = CachedToken{value, clock.now().addMSecs(qint64(tokenLifetimeSeconds * 1000))};
    return value;
}

QCoro::Task<ASCClient::Answer> ASCClient::send(QByteArray method, QUrl url,
                                               std::optional<QByteArray> body, bool failOnError,
                                               CancellationToken cancel) {
    // The token is for App Store Connect alone; no other host ever sees it.
    if (!UrlPolicy::sameOrigin(url, m_baseURL)) {
        throw ASCError::transport(
            QStringLiteral("%1 is not an App Store Connect address.").arg(url.host()));
    }
    // Attempts 0, 1 and 2 may wait and go round again; attempt 3 falls through whatever its
    // status, so one call sends at most four requests.
    for (int attempt = 0;; ++attempt) {
        // Built anew on each pass, since the previous request was moved away. Asking token() again
        // also replaces a token that ran low during the wait.
        HttpRequest request(method, url);
        request.timeoutSeconds = requestTimeoutSeconds;
        request.token = cancel;
        request.headers.set("Authorization", "Bearer " + token().toLatin1());
        request.headers.set("Accept", "application/json");
        if (body) {
            request.body = *body;
            request.headers.set("Content-Type", "application/json");
        }
        HttpResponse response;
        try {
            response = co_await m_http.send(std::move(request));
        } catch (const NetworkError& error) {
            throw ASCError::transport(error.message());
        }
        // Read before the status is judged, so failed and rate-limited answers update the quota
        // too.
        if (response.headers.contains("X-Rate-Limit")) {
            m_rateLimit =
                ASCRateLimit::parse(QString::fromUtf8(response.headers.value("X-Rate-Limit")));
        }
        // The request is not repeated here: this 401 still reaches the caller, and the next call
        // signs a fresh token.
        if (response.status == 401) {
            m_cachedToken.reset();
        }
        if (response.status == 429 && attempt < rateLimitRetries) {
            co_await sleepFor((attempt + 1) * rateLimitStepSeconds, cancel);
            continue;
        }
        // A fourth 429 arrives here as well and becomes a rateLimited error, or a plain status
        // when failOnError is false.
        if (failOnError && !response.isSuccess()) {
            throw ASCError::from(response.status, response.body);
        }
        co_return Answer{std::move(response.body), response.status};
    }
}

} // namespace vantora
