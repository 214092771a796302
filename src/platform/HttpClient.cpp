#include "platform/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <qcoronetworkreply.h>

#include "platform/BatchedDeletion.h"
#include "platform/Error.h"
#include "platform/NetworkError.h"
#include "platform/UrlPolicy.h"

namespace vantora {

// Kept out of the anonymous namespace: coroutine frames with linkage hold it.
// What stopped a reply early; shared with the timer and the cancel callback, which may
// outlive the coroutine frame by a turn of the event loop.
struct ReplyWatch {
    // From the start of a new connection until the request is on its way, the connection's own
    // bound applies too. A request waiting for a free connection of its host is not connecting.
    bool connecting = false;
    bool connectBoundArmed = false;
    bool connectTimedOut = false;
    bool timedOut = false;
    bool cancelled = false;
    bool tooLarge = false;
};

// Seconds as a timer takes them, at most a day.
std::chrono::milliseconds timeoutDuration(double seconds) {
    return std::chrono::milliseconds(qint64(std::min(seconds, 86400.0) * 1000.0));
}

QTimer* singleShot(QObject* parent, double seconds) {
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(timeoutDuration(seconds));
    return timer;
}

// A CR or LF would end the field and start one the caller never wrote; a NUL cuts it.
void checkHeaderField(const QByteArray& name, const QByteArray& value) {
    const auto unsafe = [](const QByteArray& text) {
        return text.contains('\r') || text.contains('\n') || text.contains('\0');
    };
    if (name.isEmpty() || name.contains(':') || name.contains(' ') || unsafe(name) ||
        unsafe(value)) {
        throw NetworkError(NetworkError::Kind::InvalidRequest,
                           QStringLiteral("A request header holds a line break or another "
                                          "character a header cannot carry."));
    }
}

bool isIdentityCoding(const QByteArray& coding) {
    const QByteArray trimmed = coding.trimmed();
    return trimmed.isEmpty() || trimmed.compare("identity", Qt::CaseInsensitive) == 0;
}

// A reply is deleted after the turn in which it finished: its coroutine resumes inside the
// reply's own finished signal, where deleting it is unsafe.
struct DeleteAfterThisTurn {
    void operator()(QObject* object) const { deleteAfterThisTurn(object); }
};

namespace {

// Stops a reply before its end. Qt warns when a reply is told of a second error: a reply that
// knows its failure already has its finished signal on the way and is left to it, and the
// network thread's word of a failure posted before it heard of the abort is dropped unread.
void stopEarly(QNetworkReply* reply) {
    if (reply->error() != QNetworkReply::NoError) {
        return;
    }
    reply->abort();
    QCoreApplication::removePostedEvents(reply, QEvent::MetaCall);
}

void checkUrl(const QUrl& url, bool plainLoopbackAllowed) {
    const QString scheme = url.scheme();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        throw NetworkError(NetworkError::Kind::UnsupportedUrl,
                           QStringLiteral("The address is not a valid web address."));
    }
    if (!UrlPolicy::isAllowed(url) || (scheme == QLatin1String("http") && !plainLoopbackAllowed)) {
        throw NetworkError(NetworkError::Kind::UnsupportedUrl,
                           QStringLiteral("Vantora connects to %1 only over a secure connection.")
                               .arg(url.host()));
    }
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

NetworkError failureFor(QNetworkReply::NetworkError error, const QUrl& url) {
    using Kind = NetworkError::Kind;
    const QString host = url.host();
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return {Kind::NoConnection, QStringLiteral("Couldn't connect to %1.").arg(host)};
    case QNetworkReply::HostNotFoundError:
        return {
            Kind::HostNotFound,
            QStringLiteral("The server %1 couldn't be found. Check your connection.").arg(host)};
    case QNetworkReply::SslHandshakeFailedError:
        return {Kind::SecureConnectionFailed,
                QStringLiteral("A secure connection to %1 couldn't be made.").arg(host)};
    case QNetworkReply::RemoteHostClosedError:
        return {Kind::ConnectionLost, QStringLiteral("The connection to %1 was lost.").arg(host)};
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return {Kind::NoConnection,
                QStringLiteral("The network is not available. Check your connection.")};
    default:
        break;
    }
    if (error >= QNetworkReply::ProxyConnectionRefusedError &&
        error <= QNetworkReply::UnknownProxyError) {
        return {Kind::NoConnection,
                QStringLiteral("Couldn't connect to %1 through the proxy.").arg(host)};
    }
    return {Kind::Other,
            QStringLiteral("The exchange with %1 failed before a full answer arrived.").arg(host)};
}

// Qt reports HTTP error statuses as reply errors too; only the network layer's own errors,
// and a stream it could not read, mean the answer is missing or cut short.
bool isTransportFailure(QNetworkReply::NetworkError error) {
    return (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError) ||
           error == QNetworkReply::ProtocolFailure;
}

QNetworkReply* start(QNetworkAccessManager& manager, const QNetworkRequest& request,
                     const QByteArray& method, const QByteArray& body) {
    if (method == "GET") {
        return manager.get(request);
    }
    if (method == "HEAD") {
        return manager.head(request);
    }
    if (method == "DELETE" && body.isEmpty()) {
        return manager.deleteResource(request);
    }
    if (method == "POST") {
        return manager.post(request, body);
    }
    if (method == "PUT") {
        return manager.put(request, body);
    }
    return manager.sendCustomRequest(request, method, body);
}

HttpRequest redirected(HttpRequest request, int status, QUrl target) {
    request.url = std::move(target);
    // As browsers do: 303 always, and 301/302 after a POST, repeat the request as a GET.
    const bool becomesGet =
        request.method != "HEAD" &&
        (status == 303 || ((status == 301 || status == 302) && request.method == "POST"));
    if (becomesGet) {
        request.method = "GET";
        request.body.clear();
        request.headers.remove("Content-Type");
        request.headers.remove("Content-Length");
    }
    return request;
}

HttpRequest requestOf(QByteArray method, QUrl url, HttpHeaders headers, QByteArray body,
                      CancellationToken token) {
    HttpRequest request(std::move(method), std::move(url));
    request.headers = std::move(headers);
    request.body = std::move(body);
    request.token = std::move(token);
    return request;
}

} // namespace

HttpClient::HttpClient()
    : HttpClient(HostLookup::systemResolver()) {}

HttpClient::HttpClient(HostLookup::Resolver resolver)
    : m_manager(std::make_unique<QNetworkAccessManager>())
    , m_hosts(std::make_unique<HostLookup>(std::move(resolver))) {
    // Redirects are followed by send(), which keeps them on the request's origin.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() {
    // Ends running requests so their coroutines resume (with CancelledError) rather than
    // wait forever on replies the manager is about to delete.
    // One that knows its failure already is handed its finished signal, which is on the way.
    const auto replies = m_manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : replies) {
        if (reply->error() != QNetworkReply::NoError) {
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        }
        if (!reply->isFinished()) {
            reply->abort();
            QCoreApplication::removePostedEvents(reply, QEvent::MetaCall);
        }
    }
}

void HttpClient::allowPlainHttpToLoopbackFor(const QUrl& baseUrl) {
    if (UrlPolicy::isLoopbackHost(baseUrl.host())) {
        m_plainLoopbackAllowed = true;
    }
}

void HttpClient::setDefaultHeader(const QByteArray& name, const QByteArray& value) {
    m_defaultHeaders.set(name, value);
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    checkUrl(request.url, m_plainLoopbackAllowed);
    for (int redirects = 0;; ++redirects) {
        HttpResponse response = co_await exchange(request);
        const QByteArray location = response.headers.value("Location");
        if (!isRedirect(response.status) || location.isEmpty()) {
            co_return response;
        }
        const QUrl target = request.url.resolved(QUrl::fromEncoded(location));
        if (!target.isValid() || !UrlPolicy::sameOrigin(request.url, target)) {
            co_return response;
        }
        if (redirects == maxRedirects) {
            throw NetworkError(NetworkError::Kind::TooManyRedirects,
                               QStringLiteral("%1 redirected the request too many times.")
                                   .arg(request.url.host()));
        }
        request = redirected(std::move(request), response.status, target);
    }
}

QCoro::Task<HttpResponse> HttpClient::exchange(HttpRequest request) {
    request.token.throwIfCancelled();

    QNetworkRequest networkRequest(request.url);
    HttpHeaders headers = m_defaultHeaders;
    for (const auto& [name, value] : request.headers.fields()) {
        headers.remove(name);
    }
    for (const auto& [name, value] : request.headers.fields()) {
        headers.add(name, value);
    }
    if (!request.body.isEmpty() && !headers.contains("Content-Type")) {
        headers.add("Content-Type", "application/octet-stream");
    }
    // Asking for the body as it is also stops Qt from inflating a gzip body on its own, which
    // hands over a cut or corrupt stream as though it were whole.
    headers.set("Accept-Encoding", "identity");
    for (const auto& [name, value] : headers.fields()) {
        checkHeaderField(name, value);
    }
    for (const auto& [name, value] : headers.fields()) {
        const QByteArray earlier = networkRequest.rawHeader(name);
        networkRequest.setRawHeader(name, earlier.isEmpty() ? value : earlier + ", " + value);
    }

    // The manager's own look-up can leave a failed name unreported until the transfer's
    // time-out; a bounded look-up first makes a name that does not resolve fail at once.
    auto resolving = m_hosts->resolve(request.url.host(), request.token);
    co_await std::move(resolving);

    std::unique_ptr<QNetworkReply, DeleteAfterThisTurn> reply(
        start(*m_manager, networkRequest, request.method, request.body));
    QNetworkReply* rawReply = reply.get();
    auto watch = std::make_shared<ReplyWatch>();

    // The time-out counts silence: every byte moving either way starts it afresh. The deadline
    // bounds the whole exchange, so a server dripping bytes cannot hold it open for ever. One
    // timer serves both, set each time to whichever ends first.
    const double seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : m_defaultTimeout;
    const double deadlineSeconds =
        request.deadlineSeconds > 0 ? request.deadlineSeconds : m_defaultDeadline;
    const qint64 maxBodyBytes =
        request.maxBodyBytes > 0 ? request.maxBodyBytes : m_defaultMaxBodyBytes;
    QTimer* timer = singleShot(rawReply, seconds);
    const std::chrono::milliseconds silence = timer->intervalAsDuration();
    const std::chrono::milliseconds connectBound = timeoutDuration(m_connectTimeout);
    const QDeadlineTimer deadline(timeoutDuration(deadlineSeconds));
    // The helpers are kept as std::function: a lambda's own type held in a coroutine's frame
    // is a member without linkage, which GCC warns about where this file is compiled in a batch.
    const std::function<void()> arm = [timer, silence, connectBound, deadline, watch] {
        const auto limit =
            std::min(silence, std::chrono::milliseconds(deadline.remainingTime()));
        watch->connectBoundArmed = watch->connecting && connectBound < limit;
        timer->start(watch->connectBoundArmed ? connectBound : limit);
    };
    QObject::connect(timer, &QTimer::timeout, rawReply, [rawReply, watch] {
        (watch->connectBoundArmed ? watch->connectTimedOut : watch->timedOut) = true;
        stopEarly(rawReply);
    });
    QObject::connect(rawReply, &QNetworkReply::socketStartedConnecting, timer, [arm, watch] {
        watch->connecting = true;
        arm();
    });
    // Any of these says the connection stands and the request is on its way.
    const std::function<void()> connected = [arm, watch] {
        if (watch->connecting) {
            watch->connecting = false;
            arm();
        }
    };
    QObject::connect(rawReply, &QNetworkReply::requestSent, timer, connected);
    QObject::connect(rawReply, &QNetworkReply::encrypted, timer, connected);
    QObject::connect(rawReply, &QNetworkReply::metaDataChanged, timer, connected);
    const std::function<void(qint64)> refuseLarger = [rawReply, watch, maxBodyBytes](qint64 bytes) {
        if (bytes > maxBodyBytes && !watch->tooLarge) {
            watch->tooLarge = true;
            rawReply->abort();
        }
    };
    // The declared length is refused before any of the body is read.
    QObject::connect(rawReply, &QNetworkReply::metaDataChanged, rawReply, [rawReply, refuseLarger] {
        const QVariant length = rawReply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) {
            refuseLarger(length.toLongLong());
        }
    });
    QObject::connect(rawReply, &QNetworkReply::downloadProgress, timer,
                     [arm, refuseLarger, watch](qint64 received, qint64) {
                         if (received > 0) {
                             watch->connecting = false;
                         }
                         arm();
                         refuseLarger(received);
                     });
    QObject::connect(rawReply, &QNetworkReply::uploadProgress, timer,
                     [arm, watch](qint64 sent, qint64) {
                         if (sent > 0) {
                             watch->connecting = false;
                         }
                         arm();
                     });
    arm();

    const auto cancelId = request.token.onCancel([target = QPointer(rawReply), watch] {
        watch->cancelled = true;
        if (target) {
            stopEarly(target);
        }
    });

    co_await rawReply;

    request.token.removeCallback(cancelId);
    timer->stop();
    QObject::disconnect(rawReply, nullptr, timer, nullptr);
    QObject::disconnect(timer, nullptr, rawReply, nullptr);

    if (watch->cancelled) {
        throw CancelledError();
    }
    if (watch->connectTimedOut) {
        throw NetworkError(NetworkError::Kind::NoConnection,
                           QStringLiteral("Couldn't connect to %1.").arg(request.url.host()));
    }
    if (watch->timedOut) {
        throw TimeoutError();
    }
    if (watch->tooLarge) {
        throw NetworkError(NetworkError::Kind::TooLarge,
                           QStringLiteral("The answer from %1 is larger than Vantora accepts.")
                               .arg(request.url.host()));
    }
    const QNetworkReply::NetworkError error = rawReply->error();
    if (error == QNetworkReply::OperationCanceledError) {
        // Nothing here aborted it, so its client is shutting down.
        throw CancelledError();
    }
    if (error == QNetworkReply::TimeoutError) {
        throw TimeoutError();
    }
    const QVariant status = rawReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportFailure(error)) {
        throw failureFor(error, request.url);
    }

    if (!isIdentityCoding(rawReply->rawHeader("Content-Encoding"))) {
        throw NetworkError(NetworkError::Kind::Other,
                           QStringLiteral("%1 answered in a coding Vantora did not ask for.")
                               .arg(request.url.host()));
    }

    HttpResponse response;
    response.status = status.toInt();
    for (const auto& [name, value] : rawReply->rawHeaderPairs()) {
        response.headers.add(name, value);
    }
    response.body = rawReply->readAll();
    response.url = request.url;
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers, CancellationToken token) {
    return send(requestOf("GET", std::move(url), std::move(headers), {}, std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, QByteArray body, HttpHeaders headers,
                                           CancellationToken token) {
    return send(
        requestOf("POST", std::move(url), std::move(headers), std::move(body), std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::patch(QUrl url, QByteArray body, HttpHeaders headers,
                                            CancellationToken token) {
    return send(
        requestOf("PATCH", std::move(url), std::move(headers), std::move(body), std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(QUrl url, HttpHeaders headers,
                                                     CancellationToken token) {
    return send(requestOf("DELETE", std::move(url), std::move(headers), {}, std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, const QJsonObject& body,
                                               HttpHeaders headers, CancellationToken token) {
    HttpRequest request =
        requestOf("POST", std::move(url), std::move(headers), {}, std::move(token));
    request.setJsonBody(body);
    return send(std::move(request));
}

} // namespace vantora
