#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include "connect/ASCCredentials.h"
#include "connect/ASCRateLimit.h"
#include "connect/ASCResource.h"
#include "connect/ASCTokenSigner.h"
#include "platform/CancellationToken.h"
#include "platform/HttpClient.h"

namespace vantora {

// Query parameters by name; a map, so they are always written in name order.
using ASCQuery = QMap<QString, QString>;

// The one door to the App Store Connect API: signs and reuses tokens, sends JSON requests,
// notes the key's hourly quota, waits out rate limiting and reads paged collections. Lives on
// the main thread; its coroutines give the thread up while a request is in flight, so calls of
// several callers overlap. Keep it alive until its requests end. The token goes to the base
// URL's origin only: any other address is refused before anything is sent.
class ASCClient {
public:
    // One answer: its body and HTTP status.
    struct Answer {
        QByteArray body;
        int status = 0;
    };

    static constexpr double tokenLifetimeSeconds = 900;
    // A cached token is offered while more than this is left of its life.
    static constexpr double tokenMarginSeconds = 60;
    static constexpr double requestTimeoutSeconds = 60;
    // Waits after a 429 grow by this step: 20, 40, then 60 seconds.
    static constexpr double rateLimitStepSeconds = 20;
    static constexpr int rateLimitRetries = 3;
    // A collection read requests at most this many pages.
    static constexpr int maxPages = 50;
    // Decoding failures are told in at most this many characters.
    static constexpr int decodingDetailLength = 300;

    // The published API origin, unless the environment names another (see ServiceLocations).
    static QUrl defaultBaseURL();

    // Throws ASCCredentials::ValidationError (notAPrivateKey) when the key text does not parse.
    explicit ASCClient(const ASCCredentials& credentials, QUrl baseURL = defaultBaseURL());
    ~ASCClient();
    ASCClient(const ASCClient&) = delete;
    ASCClient& operator=(const ASCClient&) = delete;

    // Ends every request under way with CancelledError before it returns, and refuses later
    // ones; its owner calls it first as it goes (HttpClient::endRequests).
    void endRequests() { m_http.endRequests(); }

    const QUrl& baseURL() const { return m_baseURL; }
    // The quota of the last answer that reported one.
    const std::optional<ASCRateLimit>& rateLimit() const { return m_rateLimit; }

    // The base URL with the path appended and the query in name order (no "?" when empty).
    QUrl url(const QString& path, const ASCQuery& query = {}) const;
    // An id as one path segment of a request address. Ids come from users and answers, and one
    // holding "/" or ".." would steer the signed request to another endpoint, so anything but
    // letters, digits, "-", "_" and "." (not "." or ".." alone) throws ASCError (notFound).
    static QString pathSegment(const QString& id);
    // The cached token while it has more than a minute left, else a newly signed one.
    QString token();

    // Sends one request and returns its answer. With failOnError set, a final status outside
    // 200-299 throws ASCError; otherwise every status is returned. A 401 drops the cached
    // token; a 429 is retried after waits of 20, 40 and 60 seconds. Transfer failures throw
    // ASCError::transport, cancellation CancelledError.
    QCoro::Task<Answer> send(QByteArray method, QUrl url, std::optional<QByteArray> body,
                             bool failOnError, CancellationToken cancel = {});

    // Every resource of a collection, following its next links on this client's origin for at
    // most maxPages pages. Throws the first page's ASCError, or ASCError::decoding. Defined for
    // each record of ASCAttributes.
    template<typename Attributes>
    QCoro::Task<QList<ASCResource<Attributes>>> getAll(QString path, ASCQuery query,
                                                       CancellationToken cancel = {});

    // One page's resources and next link; throws ASCError::decoding.
    template<typename Attributes>
    static std::pair<QList<ASCResource<Attributes>>, std::optional<QString>>
    decode(const QByteArray& body);

private:
    struct CachedToken {
        QString value;
        QDateTime expires;
    };

    ASCTokenSigner m_signer;
    HttpClient m_http;
    QUrl m_baseURL;
    std::optional<CachedToken> m_cachedToken;
    std::optional<ASCRateLimit> m_rateLimit;
};

} // namespace vantora
