/*
 * Runs HttpClient against scripted servers on this machine and checks both what goes out and how
 * each exchange ends. An answer of whatever status comes back as a response; failures are thrown
 * as a NetworkError with a kind, as its subclass TimeoutError, or as CancelledError. A typical
 * test scripts a route on the fixture's server, runs the request to its end with runTask, then
 * reads the server's log. Routes must be set before the request is run, and loops that count log
 * entries clear the log each round.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QEventLoop>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "platform/NetworkError.h"
#include "platform/ScopeExit.h"
#include "support/FakeHttpServer.h"
#include "support/Latch.h"
#include "support/RunTask.h"
#include "support/VirtualTime.h"
#include "support/WaitUntil.h"
#include "support/WarningWatch.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::FakeHttpServer;
using test::runTask;

// A port on 127.0.0.1 whose listener never accepts and whose queue is full, so the opening of a
// new connection is dropped unanswered, as on a path that loses packets.
class UnansweredPort {
public:
    UnansweredPort() {
        // The port is left at zero, so the system picks a free one. getsockname then writes the
        // chosen port back into the same structure, which the filler uses to connect.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The calls depend on one another and stop at the first failure: each of bind, listen and
        // getsockname returns nonzero when it fails.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) ||
            ::listen(m_listener, 0) ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length)) {
            throw std::runtime_error("no listener on 127.0.0.1");
        }
        m_port = ntohs(address.sin_port);
        // A queue of no length still holds one connection; the filler takes that place.
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length)) {
            throw std::runtime_error("the queue could not be filled");
        }
        // A listener's queue length shows as its unacknowledged count.
        tcp_info info{};
        // connect can return before the listener has counted the connection. Waiting until the
        // count reaches one makes sure the place is taken, or a test's own connection might still
        // get it. A failing getsockopt ends the wait as well.
        socklen_t infoLength = sizeof info;
        while (::getsockopt(m_listener, IPPROTO_TCP, TCP_INFO, &info, &infoLength) == 0 &&
               info.tcpi_unacked < 1) {
            QThread::msleep(1);
        }
    }
    ~UnansweredPort() {
        ::close(m_filler);
        ::close(m_listener);
    }
    // Not copyable, since a copy would close the same two descriptors a second time.
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/a").arg(m_port)); }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Without this allowance the server's plain http address is refused with UnsupportedUrl and
    // nothing is sent.
    HttpClientTest() { client.allowPlainHttpToLoopbackFor(server.baseUrl()); }

    // Cancels the token as soon as the server has logged a request, so the request is surely
    // in flight when the cancellation comes.
    void cancelOnceReceived(CancellationToken token) {
        test::cancelWhenReceived(server, std::move(token), m_timerOwner);
    }

    // Declared before the client, so the client is destroyed first and its requests end while the
    // server still exists.
    FakeHttpServer server;
    HttpClient client;

private:
    // Declared last and so destroyed first, before the server that the cancelling helper watches.
    QObject m_timerOwner;
};

TEST_F(HttpClientTest, EachMethodDeliversItsHeadersQueryAndBody) {
    struct Case {
        // The body the server should receive: empty for GET and DELETE, which are called without
        // one.
        QByteArray method;
        QByteArray body;
        std::function<QCoro::Task<HttpResponse>(HttpClient&, QUrl, HttpHeaders)> call;
    };
    const std::vector<Case> cases = {
        {"GET",
         {},
         [](HttpClient& c, QUrl u, HttpHeaders h) {
             return c.get(u, h);
         }},
        {"POST", "a=1&b=2",
         [](HttpClient& c, QUrl u, HttpHeaders h) {
             return c.post(u, "a=1&b=2", h);
         }},
        {"PATCH", "{\"name\":\"x\"}",
         [](HttpClient& c, QUrl u, HttpHeaders h) {
             return c.patch(u, "{\"name\":\"x\"}", h);
         }},
        {"DELETE",
         {},
         [](HttpClient& c, QUrl u, HttpHeaders h) {
             return c.deleteResource(u, h);
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.method.toStdString());
        // The log outlives a round, and the check for exactly one request below counts this
        // round's alone.
        server.clearLog();
        server.answer(testCase.method, "/v1/items",
                      {201, {{"X-Answer", "yes"}}, "answer-" + testCase.method});

        // In the query, %C3%A9 is the UTF-8 form of é and %20 a space, so the server must read `q`
        // as "café bar". Had the client encoded the percent signs again, it would read the escapes
        // instead.
        const HttpResponse response =
            runTask(testCase.call(client, server.url("/v1/items?limit=5&q=caf%C3%A9%20bar"),
                                  {{"X-Trace", "abc"}, {"Authorization", "Bearer t0k"}}));

        EXPECT_EQ(response.status, 201);
        EXPECT_EQ(response.body, "answer-" + testCase.method);
        // Sent as "X-Answer" and read in lower case: header names are compared without regard to
        // case.
        EXPECT_EQ(response.headers.value("x-answer"), "yes");
        const auto received = server.requests(testCase.method, "/v1/items");
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].queryValue("limit"), "5");
        EXPECT_EQ(received[0].queryValue("q"), QStringLiteral("café bar"));
        EXPECT_EQ(received[0].headers.value("X-Trace"), "abc");
        EXPECT_EQ(received[0].headers.value("Authorization"), "Bearer t0k");
        EXPECT_EQ(received[0].body, testCase.body);
    }
}

TEST_F(HttpClientTest, PostJsonSendsCompactJsonWithItsContentType) {
    server.answer("POST", "/token", FakeAnswer::json(200, R"({"ok":true})"));

    const HttpResponse response = runTask(client.postJson(
        server.url("/token"), QJsonObject{{"grant", "pkce"}, {"n", 2}, {"big", 1e15}}));

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers.value("Content-Type"), "application/json");
    const auto received = server.requests("POST", "/token");
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].headers.value("Content-Type"), "application/json");
    // QJsonObject keeps its keys sorted, so "big" comes first though it was given last. The
    // comparison is byte for byte: no spaces, and 1e15 is written as 1e+15 rather than as sixteen
    // digits.
    EXPECT_EQ(received[0].body, R"({"big":1e+15,"grant":"pkce","n":2})");
}

TEST_F(HttpClientTest, DefaultHeadersGoWithEveryRequestUnlessTheRequestSetsThem) {
    client.setDefaultHeader("User-Agent", "Vantora/0.1 (test)");
    client.setDefaultHeader("Accept", "application/json");
    server.answer("GET", "/a", {});

    runTask(client.get(server.url("/a")));
    // The name is in lower case on purpose: it must still displace the default set as "Accept",
    // while the default User-Agent goes along untouched.
    runTask(client.get(server.url("/a"), {{"accept", "text/csv"}}));

    const auto received = server.requests("GET", "/a");
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].headers.value("User-Agent"), "Vantora/0.1 (test)");
    EXPECT_EQ(received[0].headers.value("Accept"), "application/json");
    EXPECT_EQ(received[1].headers.value("User-Agent"), "Vantora/0.1 (test)");
    EXPECT_EQ(received[1].headers.value("Accept"), "text/csv");
}

TEST_F(HttpClientTest, ErrorStatusesComeBackAsAnswersWithTheirBodies) {
    for (const int status : {400, 401, 403, 404, 407, 409, 429, 500, 503}) {
        SCOPED_TRACE(status);
        server.answer("GET", "/fail",
                      {status, {{"Retry-After", "7"}}, "why " + QByteArray::number(status)});

        // An error status does not throw, so a caller has to look at the status or isSuccess
        // itself. The headers survive too, which lets it read how long Retry-After asks it to
        // wait.
        const HttpResponse response = runTask(client.get(server.url("/fail")));

        EXPECT_EQ(response.status, status);
        EXPECT_FALSE(response.isSuccess());
        EXPECT_EQ(response.body, "why " + QByteArray::number(status));
        EXPECT_EQ(response.headers.value("retry-after"), "7");
    }
}

TEST_F(HttpClientTest, ASilentServerEndsTheRequestWithTimeoutError) {
    server.answer("GET", "/slow", {200, {}, "late", 3000});
    HttpRequest request("GET", server.url("/slow"));
    // The answer is due after 3000 ms, so the 0.2 s bound passes long before it.
    request.timeoutSeconds = 0.2;

    try {
        runTask(client.send(request));
        FAIL() << "expected a time-out";
    } catch (const CancelledError&) {
        FAIL() << "a time-out must not look like a cancellation";
    } catch (const NetworkError& error) {
        // The exception is caught as a NetworkError and then tested for its subclass: code that
        // handles just network errors also handles time-outs, and code that cares can tell them
        // apart by type or by kind.
        EXPECT_NE(dynamic_cast<const TimeoutError*>(&error), nullptr);
        EXPECT_EQ(error.kind(), NetworkError::Kind::TimedOut);
    }
}

TEST_F(HttpClientTest, TheClientsDefaultTimeoutAppliesWhenTheRequestGivesNone) {
    server.answer("GET", "/slow", {200, {}, "late", 3000});
    // The request below sets no time-out of its own, so this value has to end it before the answer
    // due after 3 s.
    client.setDefaultTimeout(0.2);

    EXPECT_THROW(runTask(client.get(server.url("/slow"))), TimeoutError);
}

TEST_F(HttpClientTest, CancellingARunningRequestEndsItWithCancelledError) {
    server.answer("GET", "/slow", {200, {}, "late", 3000});
    CancellationToken token;
    // The helper gets a copy of the token and the request another. Copies share one state, so
    // cancelling the first ends the request that holds the second.
    cancelOnceReceived(token);

    EXPECT_THROW(runTask(client.get(server.url("/slow"), {}, token)), CancelledError);
    // Exactly one request was logged: the cancellation came after it had arrived, and it was not
    // sent again.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, AnAlreadyCancelledTokenSendsNothing) {
    CancellationToken token;
    token.cancel();

    // The token is checked before anything is sent, so the caller gets the same CancelledError as
    // for a running request while the server's log stays empty.
    EXPECT_THROW(runTask(client.get(server.url("/a"), {}, token)), CancelledError);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, DestroyingTheClientEndsItsRunningRequests) {
    server.answer("GET", "/slow", {200, {}, "late", 3000});
    auto owned = std::make_unique<HttpClient>();
    owned->allowPlainHttpToLoopbackFor(server.baseUrl());
    auto task = owned->get(server.url("/slow"));
    // 50 ms lets the request get under way and is far short of the 3000 ms the answer takes, so it
    // is the client's destruction that ends the request.
    QTimer::singleShot(50, [&] { owned.reset(); });

    EXPECT_THROW(runTask(std::move(task)), CancelledError);
}

// Its owner ends the client's requests as it goes: each ends before the call returns, with no
// further turn of the event loop, wherever it waits; later ones are refused unsent.
TEST_F(HttpClientTest, EndingTheRequestsEndsEachUnderWayAtOnceAndRefusesLaterOnes) {
    const auto released = std::make_shared<test::Latch>();
    server.answer("GET", "/held", FakeAnswer::text(200, "late"));
    // The route's answers wait for the latch, so the two requests to it stay open until the test
    // lets go.
    server.hold("GET", "/held", released);
    // However the test ends, the held answers go, so the server's end does not wait for them.
    const ScopeExit release([released] { released->countDown(); });
    struct Waiting {
        const char* where;
        HttpClient& client;
        QUrl url;
        test::detail::TaskOutcome<HttpResponse> outcome;
    };
    // settle is handed this loop's address, so like `waiting` it is declared ahead of the clients
    // and outlives their requests.
    QEventLoop loop;
    // Made before the clients, so that a request a failed check leaves behind ends into it.
    std::vector<Waiting> waiting;
    HttpClient answered;
    answered.allowPlainHttpToLoopbackFor(server.baseUrl());
    // A name whose look-up never answers keeps its request waiting before the wire.
    HttpClient unanswered([](const QString&, QObject*, std::function<void(bool)>) {});
    // Plain http would otherwise be refused with UnsupportedUrl, and the request would never wait
    // for its look-up. The allowance is not tied to the port: the request goes to port 1.
    unanswered.allowPlainHttpToLoopbackFor(QUrl("http://localhost"));
    waiting.push_back({"an answer", answered, server.url("/held"), {}});
    waiting.push_back({"another answer", answered, server.url("/held"), {}});
    waiting.push_back({"the name's look-up", unanswered, QUrl("http://localhost:1/a"), {}});
    // The requests start after the vector is complete. settle takes the address of each outcome,
    // and a later push_back could move the elements away from it.
    for (Waiting& request : waiting) {
        auto settling =
            test::detail::settle(request.client.get(request.url), &request.outcome, &loop);
        // The task's handle is dropped at the end of each round, but the coroutine runs on and
        // fills in its outcome, which the checks below rely on.
        Q_UNUSED(settling);
    }
    // Waits for the two held requests to be at the server, so that they are ended while waiting
    // for an answer. The third is not counted, as its name is never resolved.
    ASSERT_TRUE(test::waitUntil([&] { return server.requests("GET", "/held").size() == 2; }));

    answered.endRequests();
    unanswered.endRequests();
    for (const Waiting& request : waiting) {
        // Asserted before the rethrow, since a request that has not ended has no exception stored,
        // and std::rethrow_exception must not be given a null one.
        ASSERT_TRUE(request.outcome.done) << request.where;
        EXPECT_THROW(std::rethrow_exception(request.outcome.failure), CancelledError)
            << request.where;
    }
    EXPECT_THROW(runTask(answered.get(server.url("/held"))), CancelledError);
    // Still two: the request made after endRequests failed without reaching the server.
    EXPECT_EQ(server.requests("GET", "/held").size(), 2);
}

TEST_F(HttpClientTest, AClosedPortFailsWithNetworkError) {
    const QUrl closed = FakeHttpServer::refusingUrl().resolved(QUrl("/a"));

    try {
        runTask(client.get(closed));
        FAIL() << "expected a network error";
    } catch (const TimeoutError&) {
        // This handler has to stand before the one for NetworkError, which as the base class would
        // take a time-out too.
        FAIL() << "a refused connection is not a time-out";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::NoConnection);
        EXPECT_TRUE(error.message().contains("127.0.0.1")) << error.what();
    }
}

TEST_F(HttpClientTest, AConnectionNeverMadeFailsWithinItsOwnBound) {
    const UnansweredPort port;
    // The bound on making the connection is separate from the request's time-out. At 0.2 s against
    // 5 s, the kind of error tells which of the two ended the request.
    client.setConnectTimeout(0.2);
    HttpRequest request("GET", port.url());
    // Far longer than the connection's bound: a time-out would mean the bound did not hold.
    request.timeoutSeconds = 5;

    try {
        runTask(client.send(request));
        FAIL() << "expected the connection to fail";
    } catch (const NetworkError& error) {
        // A connection that is never made is reported like a refused one, as NoConnection, and not
        // as a TimeoutError.
        EXPECT_EQ(dynamic_cast<const TimeoutError*>(&error), nullptr);
        EXPECT_EQ(error.kind(), NetworkError::Kind::NoConnection);
        EXPECT_TRUE(error.message().contains("127.0.0.1")) << error.what();
    }
}

TEST_F(HttpClientTest, TheConnectionsBoundEndsOnceTheRequestIsOnItsWay) {
    // The server thinks longer than the connection may take to be made, which is long enough
    // for a connection on this machine however busy it is.
    server.answer("GET", "/think", {200, {}, "thought", 4000});
    // If this bound went on running after the connection was made, the request would fail at 2 s,
    // halfway to the answer due at 4 s.
    client.setConnectTimeout(2);

    EXPECT_EQ(runTask(client.get(server.url("/think"))).body, "thought");
}

TEST_F(HttpClientTest, AnAnswerCutShortIsANetworkErrorNotAResponse) {
    // The header promises 1000 bytes and the body has 13, so the exchange ends with 987 missing.
    // The status 200 arrived intact, yet the request must fail rather than hand over a partial
    // body.
    server.answer("GET", "/short", {200, {{"Content-Length", "1000"}}, "only a little"});

    try {
        runTask(client.get(server.url("/short")));
        FAIL() << "a truncated body must not pass for the whole answer";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::ConnectionLost);
    }
}

TEST_F(HttpClientTest, RefusesAddressesThatAreNotSecureWebAddresses) {
    // In turn: plain http to another machine, two schemes that are not for the web, https without
    // a host, and text with no scheme. The ftp address is on loopback, which shows that the
    // fixture's allowance covers plain http and not other schemes there.
    for (const char* address : {"http://example.com/a", "file:///etc/passwd", "ftp://127.0.0.1/x",
                                "https:///nohost", "not a url"}) {
        SCOPED_TRACE(address);
        try {
            runTask(client.get(QUrl(QString::fromLatin1(address))));
            FAIL() << "expected the address to be refused";
        } catch (const NetworkError& error) {
            EXPECT_EQ(error.kind(), NetworkError::Kind::UnsupportedUrl);
        }
    }
}

TEST_F(HttpClientTest, FollowsRedirectsOnTheSameOrigin) {
    struct Case {
        int status;
        QByteArray method;
        QByteArray methodAfter;
        QByteArray bodyAfter;
    };
    // After 302 and 303 a POST goes on as a GET without its body, while 307 and 308 repeat method
    // and body. So a POST of "payload" answered with 302 reaches /new as an empty GET, and
    // answered with 307 as a POST of "payload".
    const std::vector<Case> cases = {
        {301, "GET", "GET", ""},          {302, "GET", "GET", ""},
        {302, "POST", "GET", ""},         {303, "POST", "GET", ""},
        {307, "POST", "POST", "payload"}, {308, "PATCH", "PATCH", "payload"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.status);
        SCOPED_TRACE(testCase.method.toStdString());
        server.clearLog();
        server.answer(testCase.method, "/old",
                      FakeAnswer::redirect(testCase.status, "/new?from=old"));
        server.answer(testCase.methodAfter, "/new", {200, {}, "arrived"});
        HttpRequest request(testCase.method, server.url("/old"));
        if (testCase.method != "GET") {
            request.setJsonBody(QByteArray("payload"));
        }
        request.headers.set("Authorization", "Bearer same-origin");

        const HttpResponse response = runTask(client.send(request));

        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "arrived");
        // The response carries the address that finally answered, with the relative Location
        // resolved against the server, not the address first asked for.
        EXPECT_EQ(response.url, server.url("/new?from=old"));
        // The log is searched by the method expected after the redirect, so a request that arrived
        // with another one leaves this list empty and fails the size check.
        const auto received = server.requests(testCase.methodAfter, "/new");
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].body, testCase.bodyAfter);
        EXPECT_EQ(received[0].queryValue("from"), "old");
        // Credentials may follow here because the redirect stays on the same origin; the next test
        // covers one that leaves it.
        EXPECT_EQ(received[0].headers.value("Authorization"), "Bearer same-origin");
    }
}

TEST_F(HttpClientTest, ARedirectToAnotherOriginComesBackUnfollowed) {
    FakeHttpServer other;
    other.answer("GET", "/landing", {200, {}, "elsewhere"});
    const QByteArray target = other.url("/landing").toEncoded();
    server.answer("GET", "/start", FakeAnswer::redirect(302, target));

    const HttpResponse response =
        runTask(client.get(server.url("/start"), {{"Authorization", "Bearer secret"}}));

    // The redirect itself is the result, with its Location, so the caller decides whether to go
    // on. The other server's empty log shows that the Authorization header was not carried over to
    // it.
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(response.headers.value("Location"), target);
    EXPECT_EQ(response.url, server.url("/start"));
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(HttpClientTest, ARedirectLoopFailsWithNetworkError) {
    server.answer("GET", "/loop", FakeAnswer::redirect(302, "/loop"));

    try {
        runTask(client.get(server.url("/loop")));
        FAIL() << "expected the loop to be cut";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::TooManyRedirects);
    }
    // The first request plus maxRedirects followed ones. The redirect that answers the last of
    // them is one too many and raises the error instead of another request.
    EXPECT_EQ(server.requests().size(), HttpClient::maxRedirects + 1);
}

TEST_F(HttpClientTest, ScriptedAnswersComeInTurnAndTheLastRepeats) {
    server.answerInTurn("GET", "/busy",
                        {{503, {}, "first"}, {429, {}, "second"}, {200, {}, "done"}});

    QList<int> statuses;
    QList<QByteArray> bodies;
    // Four requests for three scripted answers, so that the fourth shows the last answer
    // repeating.
    for (int i = 0; i < 4; ++i) {
        const HttpResponse response = runTask(client.get(server.url("/busy")));
        statuses.append(response.status);
        bodies.append(response.body);
    }

    EXPECT_EQ(statuses, (QList<int>{503, 429, 200, 200}));
    EXPECT_EQ(bodies, (QList<QByteArray>{"first", "second", "done", "done"}));
}

TEST_F(HttpClientTest, ManyConcurrentRequestsAreAllAnswered) {
    // Each answer is the request's own path, so answers swapped between requests would show. The
    // 20 ms delay keeps the requests open long enough to overlap.
    server.handle("GET", "/echo/*", [](const test::ReceivedRequest& request) {
        return FakeAnswer{200, {}, request.path.toUtf8(), 20};
    });
    constexpr int count = 20;
    std::vector<QCoro::Task<HttpResponse>> tasks;
    for (int i = 0; i < count; ++i) {
        tasks.push_back(client.get(server.url(QStringLiteral("/echo/%1").arg(i))));
    }

    const QList<HttpResponse> responses = runTask(awaitAll(std::move(tasks)));

    ASSERT_EQ(responses.size(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(responses[i].status, 200);
        // awaitAll returns the responses in the order of the tasks, whichever finished first, so
        // response i must belong to /echo/i.
        EXPECT_EQ(responses[i].body, QStringLiteral("/echo/%1").arg(i).toUtf8());
    }
    EXPECT_EQ(server.requests().size(), count);
}

TEST_F(HttpClientTest, ABodyLargerThanTheLimitIsRefused) {
    // Gives the kind of the network error, or nullopt when the request succeeds. It takes the
    // request by value, so `small` can be changed and sent again.
    const auto kindOf = [this](HttpRequest request) {
        try {
            runTask(client.send(std::move(request)));
        } catch (const NetworkError& error) {
            return std::optional(error.kind());
        }
        return std::optional<NetworkError::Kind>();
    };
    server.answer("GET", "/big", {200, {}, QByteArray(4096, 'x')});
    HttpRequest small("GET", server.url("/big"));
    small.maxBodyBytes = 1024;
    EXPECT_EQ(kindOf(small), NetworkError::Kind::TooLarge);
    // The limit is inclusive: a body of 4096 bytes passes a limit of 4096, while 1024 refused it
    // above.
    small.maxBodyBytes = 4096;
    EXPECT_EQ(kindOf(small), std::nullopt);

    // A declared length beyond the limit is refused before the body is read.
    server.answer("GET", "/huge", {200, {{"Content-Length", "5368709120"}}, "x"});
    // This request keeps the default limit, which the declared 5368709120 bytes (5 GiB) exceed.
    // The one byte really sent would otherwise end as a lost connection and not as TooLarge.
    EXPECT_EQ(kindOf(HttpRequest("GET", server.url("/huge"))), NetworkError::Kind::TooLarge);
}

TEST_F(HttpClientTest, TheDeadlineEndsAnExchangeThatIsNeverSilentForLong) {
    server.answer("GET", "/slow", {200, {}, "late", 3000});
    HttpRequest request("GET", server.url("/slow"));
    request.timeoutSeconds = 60;
    // The 60 s time-out outlasts the answer due after 3 s, so the deadline alone can end this
    // request early. It ends in a TimeoutError as well.
    request.deadlineSeconds = 0.2;
    EXPECT_THROW(runTask(client.send(request)), TimeoutError);
}

TEST_F(HttpClientTest, BodiesAreAskedForUncodedAndACodedOneIsRefused) {
    server.answer("GET", "/coded", {200, {{"Content-Encoding", "gzip"}}, "\x1f\x8b cut short"});
    try {
        // The caller asks for gzip itself, and the client must overrule it: the server sees
        // "identity" below. A server that sends a coded body all the same gets the answer refused,
        // so coded bytes never pass for the content.
        runTask(client.get(server.url("/coded"), {{"Accept-Encoding", "gzip"}}));
        ADD_FAILURE() << "a coded body came back as an answer";
    } catch (const TimeoutError&) {
        ADD_FAILURE() << "not a time-out";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::Other);
    }
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().headers.value("Accept-Encoding"), "identity");
}

TEST_F(HttpClientTest, HeaderFieldsThatWouldSplitTheRequestAreNotSent) {
    // A line break in a value or a name would start a new header line in the request. The value
    // with a zero byte is built with its length of 3, because without it the text would end at the
    // "a".
    for (const HttpHeaders::Field& field :
         {HttpHeaders::Field{"X-Note", "a\r\nX-Injected: 1"}, HttpHeaders::Field{"X-Note", "a\nb"},
          HttpHeaders::Field{"X-Note", QByteArray("a\0b", 3)},
          HttpHeaders::Field{"X-Bad\r\nName", "a"}}) {
        SCOPED_TRACE(field.second.constData());
        try {
            runTask(client.get(server.url("/a"), {field}));
            ADD_FAILURE() << "the request was sent";
        } catch (const NetworkError& error) {
            EXPECT_EQ(error.kind(), NetworkError::Kind::InvalidRequest);
        }
    }
    // The fields are refused before sending, so the server has logged nothing after the four
    // attempts.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, PlainHttpToThisMachineNeedsABaseUrlOnThisMachine) {
    server.answer("GET", "/a", {200, {}, "local"});
    // Returns nullopt when the request is answered, so the steps below compare one value for
    // refused and allowed alike.
    const auto refusedKind = [this](HttpClient& fresh) {
        try {
            runTask(fresh.get(server.url("/a")));
        } catch (const NetworkError& error) {
            return std::optional(error.kind());
        }
        return std::optional<NetworkError::Kind>();
    };
    // A new client is needed, as the fixture's own already has the allowance.
    HttpClient fresh;
    EXPECT_EQ(refusedKind(fresh), NetworkError::Kind::UnsupportedUrl);
    fresh.allowPlainHttpToLoopbackFor(QUrl("https://api.example.com"));
    EXPECT_EQ(refusedKind(fresh), NetworkError::Kind::UnsupportedUrl);
    // Checked before the last step, which does reach the server and would leave an entry in the
    // log.
    EXPECT_TRUE(server.requests().isEmpty());
    // The base address differs from the server's in scheme and port. That its host is on loopback
    // is what counts, and it opens plain http to other ports there too.
    fresh.allowPlainHttpToLoopbackFor(QUrl("https://127.0.0.1:9"));
    EXPECT_EQ(refusedKind(fresh), std::nullopt);
}

TEST_F(HttpClientTest, TheFakeRoutesExactPathsBeforePrefixesAndNamesUnroutedRequests) {
    server.answer("GET", "/apps/*", {200, {}, "prefix"});
    // Set after the prefix that also matches this path. If the first fitting route won, the
    // request for /apps/special would be answered with "prefix".
    server.answer("GET", "/apps/special", {200, {}, "exact"});

    EXPECT_EQ(runTask(client.get(server.url("/apps/1"))).body, "prefix");
    EXPECT_EQ(runTask(client.get(server.url("/apps/special"))).body, "exact");
    // The path has a route for GET but none for POST. The 404 names method and path, so a test
    // that forgot a route can see which one from the body.
    const HttpResponse unrouted = runTask(client.post(server.url("/apps/1"), "x"));
    EXPECT_EQ(unrouted.status, 404);
    EXPECT_EQ(unrouted.body, "FakeHttpServer: no route for POST /apps/1");
}

// Sends one request; the first to fail cancels the others, as work that finds a service out of
// reach stops the rest of its requests.
QCoro::Task<void> sendOrCancelTheRest(HttpClient* client, QUrl url, CancellationToken token,
                                      std::shared_ptr<QStringList> endings) {
    try {
        co_await client->get(url, {}, token);
        endings->append(QStringLiteral("answered"));
    } catch (const CancelledError&) {
        endings->append(QStringLiteral("cancelled"));
    } catch (const NetworkError& error) {
        endings->append(error.kind() == NetworkError::Kind::NoConnection
                            ? QStringLiteral("refused")
                            : QStringLiteral("failed otherwise"));
        // The ending is noted before the cancel, because cancelling may end other requests inside
        // this call, and those append to the same list.
        token.cancel();
    }
}

TEST_F(HttpClientTest, RequestsCancelledAsTheirConnectionsAreRefusedEndWithoutAQtWarning) {
    const QUrl closed = FakeHttpServer::refusingUrl().resolved(QUrl("/a"));
    // Set up before the first request, so that warnings from each of the rounds are seen.
    test::WarningWatch watch;
    // Which replies hear of the refusal before the cancel comes depends on the network
    // thread, so a few rounds are sent.
    for (int round = 0; round < 3; ++round) {
        CancellationToken token;
        auto endings = std::make_shared<QStringList>();
        constexpr int count = 30;
        for (int i = 0; i < count; ++i) {
            // The 30 requests are started without waiting for one another, so many are still open
            // when the first refusal cancels the shared token.
            fireAndForget(sendOrCancelTheRest(&client, closed, token, endings));
        }
        // A round is over when its 30 requests have ended, so none is left to cross into the next
        // round or to outlive the watch.
        ASSERT_TRUE(test::waitUntil([&] { return endings->size() == count; }));
        // At least one must be refused, since nothing else cancels the token. The others may end
        // either way, but none may be answered or fail for another reason.
        EXPECT_TRUE(endings->contains(QStringLiteral("refused")));
        EXPECT_FALSE(endings->contains(QStringLiteral("answered")));
        EXPECT_FALSE(endings->contains(QStringLiteral("failed otherwise")));
    }
    EXPECT_TRUE(watch.warnings().isEmpty()) << watch.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace vantora
