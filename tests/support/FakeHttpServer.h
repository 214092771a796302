#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include "support/FakeAnswer.h"
#include "support/ReceivedRequest.h"

namespace vantora::test {

class Latch;

// An HTTP server on 127.0.0.1 at a free port, serving from threads of its own, for tests of
// code that talks to outside services. Routes match the method and the exact decoded path;
// a path ending in '*' matches every path that starts with the part before it, and exact
// routes win over such prefixes (the longest prefix wins among them). A later route for the
// same method and path replaces the earlier one. Anything unrouted gets 404 with a body naming
// the request. Every request is logged before it is answered. Destroying the server ends
// pending delays at once.
class FakeHttpServer {
public:
    // Runs on a server thread: it must not touch objects of the test's thread.
    using Handler = std::function<FakeAnswer(const ReceivedRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // "http://127.0.0.1:<port>" of a port where nothing listens: a connection there is
    // refused, as when a service cannot be reached.
    static QUrl refusingUrl();

    int port() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    // The base URL followed by a path and optional query, e.g. url("/v1/apps?limit=2").
    QUrl url(const QString& pathAndQuery) const;

    // Gives the same answer every time.
    void answer(const QByteArray& method, const QString& path, FakeAnswer answer);
    // Gives the answers in turn; the last one repeats once they run out.
    void answerInTurn(const QByteArray& method, const QString& path, QList<FakeAnswer> answers);
    // Asks the handler for each answer.
    void handle(const QByteArray& method, const QString& path, Handler handler);
    // Keeps every answer to the method and exact path, as its route gives it, until the latch
    // opens: a test does what it is about while the caller waits, instead of racing the answer.
    // The request is logged at once.
    void hold(const QByteArray& method, const QString& path, std::shared_ptr<Latch> released);

    QList<ReceivedRequest> requests() const;
    QList<ReceivedRequest> requests(const QByteArray& method, const QString& path) const;
    void clearLog();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vantora::test
