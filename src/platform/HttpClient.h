#pragma once

#include <memory>

#include <QByteArray>
#include <QUrl>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "platform/HostLookup.h"
#include "platform/HttpHeaders.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"
#include "platform/WireClient.h"

class QJsonObject;

namespace vantora {

// Sends HTTP requests over one long-lived connection manager of the network library. Every HTTP answer, 4xx and 5xx
// included, comes back as an HttpResponse; a request that gets no answer throws NetworkError
// (TimeoutError when the server stays silent too long or the whole exchange outlasts its
// deadline; TooLarge when the body outgrows its limit) and a cancelled one CancelledError.
// The host's name is looked up first within a bound of its own (HostNotFound past it), and the
// connection has its own bound too (NoConnection past it), so an unreachable service fails
// within seconds rather than at the transfer's time-out.
// Bodies are asked for without content coding, and one that arrives coded anyway is refused:
// a cut or corrupt coded body would otherwise pass for a whole answer.
// Only http(s) is spoken, plain http only to this machine and only when allowed. Redirects are
// followed on the request's own origin only; a redirect elsewhere comes back as the 3xx answer it
// is, so no header meant for one service ever reaches another. Use the client on the thread that
// made it. Its owner ends its requests (endRequests) before anything they serve goes, at the top
// of the owner's own end; destroying the client ends those still under way, too late for that.
class HttpClient {
public:
    static constexpr int maxRedirects = 5;
    static constexpr double standardTimeoutSeconds = 60.0;
    static constexpr double standardDeadlineSeconds = 600.0;
    static constexpr qint64 standardMaxBodyBytes = 64 * 1024 * 1024;
    // The longest the connection, a secure one's handshake included, may take to be made.
    static constexpr double standardConnectSeconds = 15.0;

    HttpClient();
    // Looks host names up through the resolver instead of the system's.
    explicit HttpClient(HostLookup::Resolver resolver);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A field sent with every request that does not set the same field itself.
    void setDefaultHeader(const QByteArray& name, const QByteArray& value);
    // The time-out of requests that do not give their own.
    void setDefaultTimeout(double seconds) { m_defaultTimeout = seconds; }
    double defaultTimeout() const { return m_defaultTimeout; }
    // The overall deadline and body limit of requests that do not give their own.
    void setDefaultDeadline(double seconds) { m_defaultDeadline = seconds; }
    double defaultDeadline() const { return m_defaultDeadline; }
    void setDefaultMaxBodyBytes(qint64 bytes) { m_defaultMaxBodyBytes = bytes; }
    // The bounds of the name look-up and of making the connection.
    void setLookupTimeout(double seconds) { m_hosts->setBound(seconds); }
    void setConnectTimeout(double seconds) { m_connectTimeout = seconds; }
    // Plain http reaches this machine only once a service whose base URL is itself on this
    // machine (a local service, a test's fake) was set up on the client; otherwise an address
    // a server hands out could turn requests to local ports.
    void allowPlainHttpToLoopbackFor(const QUrl& baseUrl);

    // Ends every request under way with CancelledError before it returns, their callers resumed
    // meanwhile, and every later request at its start. Once ended, always ended.
    void endRequests() { m_ended.cancel(); }
    // Cancelled once the requests are ended: a wait of the owner's beside its requests (its
    // turn at a limiter) ends with them.
    const CancellationToken& requestsEnded() const { return m_ended; }

    QCoro::Task<HttpResponse> send(HttpRequest request);

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers = {},
                                  CancellationToken token = CancellationToken());
    QCoro::Task<HttpResponse> post(QUrl url, QByteArray body, HttpHeaders headers = {},
                                   CancellationToken token = CancellationToken());
    QCoro::Task<HttpResponse> patch(QUrl url, QByteArray body, HttpHeaders headers = {},
                                    CancellationToken token = CancellationToken());
    QCoro::Task<HttpResponse> deleteResource(QUrl url, HttpHeaders headers = {},
                                             CancellationToken token = CancellationToken());
    // Posts the object as compact JSON with Content-Type application/json.
    QCoro::Task<HttpResponse> postJson(QUrl url, const QJsonObject& body, HttpHeaders headers = {},
                                       CancellationToken token = CancellationToken());

private:
    QCoro::Task<HttpResponse> exchange(HttpRequest request);

    // Made with the first request, so that the network library loads only once it is needed.
    std::unique_ptr<WireClient> m_wire;
    // Declared after the wire client, so it goes first and its waiting requests end before the
    // wire client's exchanges are ended.
    std::unique_ptr<HostLookup> m_hosts;
    HttpHeaders m_defaultHeaders;
    double m_defaultTimeout = standardTimeoutSeconds;
    double m_defaultDeadline = standardDeadlineSeconds;
    double m_connectTimeout = standardConnectSeconds;
    qint64 m_defaultMaxBodyBytes = standardMaxBodyBytes;
    bool m_plainLoopbackAllowed = false;
    // Lives as long as the client: a request that waited for something the client does not own
    // (the network library's load) looks at it before touching the client again.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    CancellationToken m_ended;
};

} // namespace vantora
