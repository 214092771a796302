/*
 * Runs a real cpp-httplib server on a loopback port and answers from routes that a test can change
 * while requests are being served. A worker thread copies the request into a ReceivedRequest, logs
 * it and takes an answer from the best route, then waits for a matching latch and for the answer's
 * delay before it writes the response. The test's thread and the workers share routes, log and
 * holds under one mutex, which is free while a handler runs or a wait lasts.
 */
#include "support/FakeHttpServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <variant>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <httplib.h>

#include <QHash>
#include <QPair>
#include <QUrlQuery>

#include "support/Latch.h"

namespace vantora::test {

// A named type, since the server's implementation, which has linkage, holds a list of them.
struct FakeRoute {
    QByteArray method;
    QString path;
    bool isPrefix = false;
    // Either a handler or answers given in turn.
    FakeHttpServer::Handler handler;
    QList<FakeAnswer> answers;
    // Counts the answers given so far and runs on past the end of the list; answerFor caps it.
    qsizetype next = 0;

    // Scores the route for a request, -1 meaning no match. An exact path gets one more than its
    // length, so it beats a prefix of the same length: for "/v1/apps" the exact route scores 9 and
    // "/v1/apps*" scores 8. The bare prefix "*" scores 0 and still counts as a match.
    int matchLength(const QByteArray& requestMethod, const QString& requestPath) const {
        if (method != requestMethod) {
            return -1;
        }
        if (!isPrefix) {
            return path == requestPath ? int(path.size()) + 1 : -1;
        }
        return requestPath.startsWith(path) ? int(path.size()) : -1;
    }
};

namespace {

bool isInjectedHeader(const std::string& name) {
    // cpp-httplib files the peer's addresses among the header fields.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

ReceivedRequest toReceived(const httplib::Request& request) {
    ReceivedRequest received;
    received.method = QByteArray::fromStdString(request.method);
    received.path = QString::fromStdString(request.path);
    received.target = QByteArray::fromStdString(request.target);
    const qsizetype queryStart = received.target.indexOf('?');
    if (queryStart >= 0) {
        const QUrlQuery query(QString::fromUtf8(received.target.mid(queryStart + 1)));
        received.query = query.queryItems(QUrl::FullyDecoded);
    }
    for (const auto& [name, value] : request.headers) {
        if (!isInjectedHeader(name)) {
            received.headers.add(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        }
    }
    received.body = QByteArray::fromStdString(request.body);
    return received;
}

} // namespace

struct FakeHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenEnded = false;
    int port = 0;

    // Guards isStopping, routes, log and holds. The port needs no lock: it is set before the
    // server's thread starts and then stays as it is.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool isStopping = false;
    std::vector<FakeRoute> routes;
    QList<ReceivedRequest> log;
    // Answers held until their latch opens, by method and exact path.
    QHash<QPair<QByteArray, QString>, std::shared_ptr<Latch>> holds;

    void addRoute(FakeRoute route) {
        if (route.path.endsWith(QLatin1Char('*'))) {
            route.path.chop(1);
            route.isPrefix = true;
        }
        const std::lock_guard lock(mutex);
        // The star is already cut off here, so isPrefix has to be compared too: "/v1/apps*"
        // replaces an earlier "/v1/apps*" but leaves an exact "/v1/apps" in place.
        std::erase_if(routes, [&](const FakeRoute& old) {
            return old.method == route.method && old.path == route.path &&
                   old.isPrefix == route.isPrefix;
        });
        routes.push_back(std::move(route));
    }

    FakeAnswer answerFor(const ReceivedRequest& request) {
        Handler handler;
        {
            const std::lock_guard lock(mutex);
            log.append(request);
            FakeRoute* best = nullptr;
            int bestLength = -1;
            for (FakeRoute& route : routes) {
                const int length = route.matchLength(request.method, request.path);
                if (length > bestLength) {
                    best = &route;
                    bestLength = length;
                }
            }
            if (!best) {
                return FakeAnswer::text(404, "FakeHttpServer: no route for " + request.method +
                                                 ' ' + request.path.toUtf8());
            }
            if (!best->handler) {
                // With two answers, successive requests take index 0, 1, 1 and so on.
                const qsizetype index = std::min(best->next, best->answers.size() - 1);
                ++best->next;
                return best->answers.at(index);
            }
            // Copied so that it can run after the lock is released: the mutex is not recursive, so
            // a handler that called requests() or answer() under it would deadlock, and a slow
            // handler would hold up other requests.
            handler = best->handler;
        }
        return handler(request);
    }

    // Waits out an answer's delay; false when the server is shutting down meanwhile.
    bool waitOut(int delayMs) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, so a delay that runs its full length gives
        // false, turned into true here. When isStopping is already set, it returns without
        // waiting.
        return !stopping.wait_for(lock, std::chrono::milliseconds(delayMs),
                                  [this] { return isStopping; });
    }

    std::shared_ptr<Latch> holdFor(const ReceivedRequest& request) const {
        const std::lock_guard lock(mutex);
        return holds.value({request.method, request.path});
    }

    void serve(const httplib::Request& request, httplib::Response& response) {
        const ReceivedRequest received = toReceived(request);
        // The answer is chosen before the hold, so changing the route while the request is held
        // does not change what this caller gets.
        const FakeAnswer answer = answerFor(received);
        if (const std::shared_ptr<Latch> held = holdFor(received)) {
            held->wait();
        }
        if (answer.delayMs > 0 && !waitOut(answer.delayMs)) {
            response.status = 503;
            return;
        }
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers.fields()) {
            // A trickled answer leaves Content-Type out here because set_content_provider adds
            // that header itself, and it would otherwise be sent twice.
            if (answer.trickleMs <= 0 || name.compare("Content-Type", Qt::CaseInsensitive) != 0) {
                response.set_header(name.toStdString(), value.toStdString());
            }
        }
        if (answer.trickleMs <= 0) {
            response.body = answer.body.toStdString();
            return;
        }
        // One byte at a time, each after the pause, until the body ends or the server stops.
        auto body = std::make_shared<const std::string>(answer.body.toStdString());
        // The provider runs after serve has returned, when answer no longer exists, so the lambda
        // shares ownership of the body.
        response.set_content_provider(
            body->size(), answer.headers.value("Content-Type").toStdString(),
            [this, body, pause = answer.trickleMs](size_t offset, size_t, httplib::DataSink& sink) {
                // The first byte goes out at once: three bytes with a pause of 50 ms take about
                // 100 ms. Returning false breaks the response off, so the caller gets less than
                // the announced length.
                if (offset > 0 && !waitOut(pause)) {
                    return false;
                }
                return sink.write(body->data() + offset, 1);
            });
    }
};

FakeHttpServer::FakeHttpServer()
    : m_impl(std::make_unique<Impl>()) {
    httplib::Server& server = m_impl->server;
    server.new_task_queue = [] {
        return new httplib::ThreadPool(16);
    };
    // One request per connection: an idle kept-alive connection would hold up shutdown.
    server.set_keep_alive_max_count(1);
    const auto serve = [impl = m_impl.get()](const httplib::Request& request,
                                             httplib::Response& response) {
        impl->serve(request, response);
    };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.Options(".*", serve);

    m_impl->port = server.bind_to_any_port("127.0.0.1");
    // Thrown while no thread exists yet; destroying an Impl whose thread is still joinable would
    // end the program.
    if (m_impl->port <= 0) {
        throw std::runtime_error("FakeHttpServer could not bind to 127.0.0.1");
    }
    m_impl->thread = std::thread([impl = m_impl.get()] {
        impl->server.listen_after_bind();
        // Lets the constructor's loop end when listening fails and is_running() does not turn
        // true.
        impl->listenEnded = true;
    });
    // stop() is ignored until the server runs, so the destructor must not come sooner.
    while (!server.is_running() && !m_impl->listenEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// isStopping is set under the lock so that a waiter cannot miss it between its check and its
// sleep. The delays are woken before the join because the server's thread waits for its workers,
// and the lock is given up by then because those workers need it to finish.
FakeHttpServer::~FakeHttpServer() {
    {
        const std::lock_guard lock(m_impl->mutex);
        m_impl->isStopping = true;
    }
    m_impl->stopping.notify_all();
    m_impl->server.stop();
    m_impl->thread.join();
}

int FakeHttpServer::port() const {
    return m_impl->port;
}

QUrl FakeHttpServer::refusingUrl() {
    // A port bound here and never listened on refuses every connection, and no other process
    // (another copy of the tests running beside this one) can take it while it stays bound, as
    // it does until the tests end. A port merely handed out and closed again could be.
    static const quint16 port = [] {
        const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (held < 0 || ::bind(held, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no free port on 127.0.0.1");
        }
        return ntohs(address.sin_port);
    }();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

QUrl FakeHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_impl->port));
}

QUrl FakeHttpServer::url(const QString& pathAndQuery) const {
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void FakeHttpServer::answer(const QByteArray& method, const QString& path, FakeAnswer answer) {
    answerInTurn(method, path, {std::move(answer)});
}

void FakeHttpServer::answerInTurn(const QByteArray& method, const QString& path,
                                  QList<FakeAnswer> answers) {
    // answerFor indexes up to size() - 1, so the list must hold at least one answer.
    if (answers.isEmpty()) {
        answers.append(FakeAnswer::text(500, "FakeHttpServer: empty answer list"));
    }
    FakeRoute route;
    route.method = method;
    route.path = path;
    route.answers = std::move(answers);
    m_impl->addRoute(std::move(route));
}

void FakeHttpServer::handle(const QByteArray& method, const QString& path, Handler handler) {
    FakeRoute route;
    route.method = method;
    route.path = path;
    route.handler = std::move(handler);
    m_impl->addRoute(std::move(route));
}

void FakeHttpServer::hold(const QByteArray& method, const QString& path,
                          std::shared_ptr<Latch> released) {
    const std::lock_guard lock(m_impl->mutex);
    // A second hold on the same method and path replaces the first. The entry stays after its
    // latch opens, and later requests then pass straight through.
    m_impl->holds.insert({method, path}, std::move(released));
}

QList<ReceivedRequest> FakeHttpServer::requests() const {
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->log;
}

QList<ReceivedRequest> FakeHttpServer::requests(const QByteArray& method,
                                                const QString& path) const {
    QList<ReceivedRequest> matching;
    for (const ReceivedRequest& request : requests()) {
        if (request.method == method && request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

void FakeHttpServer::clearLog() {
    const std::lock_guard lock(m_impl->mutex);
    m_impl->log.clear();
}

} // namespace vantora::test
