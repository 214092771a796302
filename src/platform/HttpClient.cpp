#include "platform/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>

#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "platform/EitherCancellation.h"
#include "platform/Error.h"
#include "platform/NetworkError.h"
#include "platform/NetworkLibrary.h"
#include "platform/UrlPolicy.h"
#include "platform/WorkerPool.h"

namespace vantora {

// Seconds as a timer takes them, at most a day.
std::chrono::milliseconds timeoutDuration(double seconds) {
    return std::chrono::milliseconds(qint64(std::min(seconds, 86400.0) * 1000.0));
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

namespace {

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

// The look for the network library under way on a worker, shared by every client that asks
// before it ends: a second client that waited for the first's look on its own thread, or started
// a thread while the loader held the system's loading lock, stopped the window's thread for it.
QFuture<void> lookForLibrary() {
    static std::mutex lock;
    static QFuture<void> looking;
    const std::lock_guard<std::mutex> hold(lock);
    if (looking.isFinished()) {
        looking = QtConcurrent::run(workerPool(), [] { NetworkLibrary::current(); });
    }
    return looking;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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
    : m_hosts(std::make_unique<HostLookup>(std::move(resolver))) {}

// The requests still under way end here, with every member whole, rather than one by one as
// the members they wait on go.
HttpClient::~HttpClient() {
    endRequests();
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
    const EitherCancellation cancel(std::move(request.token), m_ended);
    request.token = cancel.token();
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

    WireRequest wire;
    wire.url = request.url;
    wire.method = request.method;
    wire.body = request.body;
    // A name given more than once goes as one field, its values joined.
    for (const HttpHeaders::Field& given : headers.fields()) {
        const auto same = [&given](const HttpHeaders::Field& field) {
            return field.first.compare(given.first, Qt::CaseInsensitive) == 0;
        };
        if (auto field = std::find_if(wire.headers.begin(), wire.headers.end(), same);
            field != wire.headers.end()) {
            field->second += ", " + given.second;
        } else {
            wire.headers.append(given);
        }
    }
    wire.silence = timeoutDuration(request.timeoutSeconds > 0 ? request.timeoutSeconds
                                                              : m_defaultTimeout);
    wire.deadline = timeoutDuration(request.deadlineSeconds > 0 ? request.deadlineSeconds
                                                                : m_defaultDeadline);
    wire.connectBound = timeoutDuration(m_connectTimeout);
    wire.maxBodyBytes = request.maxBodyBytes > 0 ? request.maxBodyBytes : m_defaultMaxBodyBytes;

    if (!m_wire) {
        // Loading the library maps and links a few megabytes of code: a worker does it, and the
        // thread that asked (most often the window's) goes on drawing meanwhile.
        if (!NetworkLibrary::lookedFor()) {
            // The client may go while the library loads: the request then ends as cancelled.
            const std::weak_ptr<const bool> alive = m_alive;
            co_await lookForLibrary();
            if (alive.expired()) {
                throw CancelledError();
            }
        }
        if (!m_wire) {
            m_wire = NetworkLibrary::required().makeClient();
        }
    }

    // The manager's own look-up can leave a failed name unreported until the transfer's
    // time-out; a bounded look-up first makes a name that does not resolve fail at once.
    auto resolving = m_hosts->resolve(request.url.host(), request.token);
    co_await std::move(resolving);

    const std::shared_ptr<WireStop> stop = wire.stop;
    const auto cancelId = request.token.onCancel([stop] { stop->stop(); });
    const WireOutcome outcome = co_await m_wire->exchange(std::move(wire));
    request.token.removeCallback(cancelId);

    const QString host = request.url.host();
    switch (outcome.end) {
    case WireOutcome::End::Answered:
        break;
    case WireOutcome::End::Stopped:
    case WireOutcome::End::Abandoned:
        throw CancelledError();
    case WireOutcome::End::ConnectTimedOut:
        throw NetworkError(NetworkError::Kind::NoConnection,
                           QStringLiteral("Couldn't connect to %1.").arg(host));
    case WireOutcome::End::TimedOut:
        throw TimeoutError();
    case WireOutcome::End::TooLarge:
        throw NetworkError(NetworkError::Kind::TooLarge,
                           QStringLiteral("The answer from %1 is larger than Vantora accepts.")
                               .arg(host));
    case WireOutcome::End::Failed:
        throw NetworkError(outcome.failure, outcome.message);
    }

    HttpResponse response;
    response.status = outcome.status;
    for (const auto& [name, value] : outcome.headers) {
        if (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0 &&
            !isIdentityCoding(value)) {
            throw NetworkError(NetworkError::Kind::Other,
                               QStringLiteral("%1 answered in a coding Vantora did not ask for.")
                                   .arg(host));
        }
        response.headers.add(name, value);
    }
    response.body = outcome.body;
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
