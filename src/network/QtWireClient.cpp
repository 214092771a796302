#include "network/QtWireClient.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <qcoronetworkreply.h>

namespace vantora {

// Kept out of the anonymous namespace: coroutine frames with linkage hold it.
// What stopped a reply early; shared with the timer and the stop action, which may outlive the
// coroutine frame by a turn of the event loop.
struct ReplyWatch {
    // From the start of a new connection until the request is on its way, the connection's own
    // bound applies too. A request waiting for a free connection of its host is not connecting.
    bool connecting = false;
    bool connectBoundArmed = false;
    bool connectTimedOut = false;
    bool timedOut = false;
    bool stopped = false;
    bool tooLarge = false;
};

// A reply is deleted after the turn in which it finished: its coroutine resumes inside the
// reply's own finished signal, where deleting it is unsafe.
struct DeleteReplyAfterThisTurn {
    void (*deleteAfterThisTurn)(QObject*);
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

// Ends a reply before its end within this call, as its caller's stop promises: one that knows
// its failure already is handed the finished signal on the way to it.
void endNow(QNetworkReply* reply) {
    if (reply->error() != QNetworkReply::NoError) {
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        return;
    }
    stopEarly(reply);
}

WireOutcome failed(NetworkError::Kind kind, QString message) {
    WireOutcome outcome;
    outcome.end = WireOutcome::End::Failed;
    outcome.failure = kind;
    outcome.message = std::move(message);
    return outcome;
}

WireOutcome ended(WireOutcome::End end) {
    WireOutcome outcome;
    outcome.end = end;
    return outcome;
}

WireOutcome failureFor(QNetworkReply::NetworkError error, const QUrl& url) {
    using Kind = NetworkError::Kind;
    const QString host = url.host();
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return failed(Kind::NoConnection, QStringLiteral("Couldn't connect to %1.").arg(host));
    case QNetworkReply::HostNotFoundError:
        return failed(
            Kind::HostNotFound,
            QStringLiteral("The server %1 couldn't be found. Check your connection.").arg(host));
    case QNetworkReply::SslHandshakeFailedError:
        return failed(Kind::SecureConnectionFailed,
                      QStringLiteral("A secure connection to %1 couldn't be made.").arg(host));
    case QNetworkReply::RemoteHostClosedError:
        return failed(Kind::ConnectionLost,
                      QStringLiteral("The connection to %1 was lost.").arg(host));
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return failed(Kind::NoConnection,
                      QStringLiteral("The network is not available. Check your connection."));
    default:
        break;
    }
    if (error >= QNetworkReply::ProxyConnectionRefusedError &&
        error <= QNetworkReply::UnknownProxyError) {
        return failed(Kind::NoConnection,
                      QStringLiteral("Couldn't connect to %1 through the proxy.").arg(host));
    }
    return failed(
        Kind::Other,
        QStringLiteral("The exchange with %1 failed before a full answer arrived.").arg(host));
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

} // namespace

QtWireClient::QtWireClient(NetworkHost host)
    : m_host(host)
    , m_manager(std::make_unique<QNetworkAccessManager>()) {
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtWireClient::~QtWireClient() {
    // Ends running requests so their coroutines resume rather than wait forever on replies the
    // manager is about to delete. One that knows its failure already is handed its finished
    // signal, which is on the way.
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

QCoro::Task<WireOutcome> QtWireClient::exchange(WireRequest request) {
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    std::unique_ptr<QNetworkReply, DeleteReplyAfterThisTurn> reply(
        start(*m_manager, networkRequest, request.method, request.body),
        DeleteReplyAfterThisTurn{m_host.deleteAfterThisTurn});
    QNetworkReply* rawReply = reply.get();
    auto watch = std::make_shared<ReplyWatch>();

    // The time-out counts silence: every byte moving either way starts it afresh. The deadline
    // bounds the whole exchange, so a server dripping bytes cannot hold it open for ever. One
    // timer serves both, set each time to whichever ends first.
    auto* timer = new QTimer(rawReply);
    timer->setSingleShot(true);
    const std::chrono::milliseconds silence = request.silence;
    const std::chrono::milliseconds connectBound = request.connectBound;
    const QDeadlineTimer deadline(request.deadline);
    const qint64 maxBodyBytes = request.maxBodyBytes;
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

    request.stop->setAction([target = QPointer(rawReply), watch] {
        watch->stopped = true;
        if (target) {
            endNow(target);
        }
    });

    co_await rawReply;

    request.stop->clearAction();
    timer->stop();
    QObject::disconnect(rawReply, nullptr, timer, nullptr);
    QObject::disconnect(timer, nullptr, rawReply, nullptr);

    if (watch->stopped) {
        co_return ended(WireOutcome::End::Stopped);
    }
    if (watch->connectTimedOut) {
        co_return ended(WireOutcome::End::ConnectTimedOut);
    }
    if (watch->timedOut) {
        co_return ended(WireOutcome::End::TimedOut);
    }
    if (watch->tooLarge) {
        co_return ended(WireOutcome::End::TooLarge);
    }
    const QNetworkReply::NetworkError error = rawReply->error();
    if (error == QNetworkReply::OperationCanceledError) {
        // Nothing here aborted it, so its client is shutting down.
        co_return ended(WireOutcome::End::Abandoned);
    }
    if (error == QNetworkReply::TimeoutError) {
        co_return ended(WireOutcome::End::TimedOut);
    }
    const QVariant status = rawReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportFailure(error)) {
        co_return failureFor(error, request.url);
    }

    WireOutcome outcome;
    outcome.end = WireOutcome::End::Answered;
    outcome.status = status.toInt();
    outcome.headers = rawReply->rawHeaderPairs();
    outcome.body = rawReply->readAll();
    co_return outcome;
}

} // namespace vantora
