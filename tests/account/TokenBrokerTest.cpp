/*
 * Checks how access tokens are renewed and handed out, with a fake HTTP server answering the
 * renewals and a fixed time deciding what has expired. Each broker starts from a chosen grant, and
 * the tests then look at the token returned, the number of renewal requests, the grant left behind
 * and the events reported. Together they pin when a renewal is due, that simultaneous callers
 * share one, and which failures end the sign-in.
 */
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include "account/TokenBroker.h"
#include "account/VantoraAPIError.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/VirtualTime.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::FakeHttpServer;
using test::runTask;

// Seconds since the epoch. Grants are given as offsets from it, so the results do not depend on
// when the tests run.
constexpr double kNow = 1800000000.0;

// Format 'f' with no decimals writes the expiry as plain digits, such as 1800003600, where the
// default format could switch to an exponent.
QByteArray brokerGrantJson(const char* token, double expiresAt) {
    return QStringLiteral(R"({"accessToken":"%1","expiresAt":%2})")
        .arg(QLatin1String(token))
        .arg(expiresAt, 0, 'f', 0)
        .toUtf8();
}

// Starts both calls before awaiting either. QCoro tasks run at once up to their first suspension,
// so the second call finds the first one's renewal still under way. The broker is taken by value,
// which keeps it alive in the coroutine's frame.
QCoro::Task<QStringList> twoAccessTokens(std::shared_ptr<TokenBroker> broker) {
    std::vector<QCoro::Task<QString>> calls;
    calls.push_back(broker->accessToken());
    calls.push_back(broker->accessToken());
    co_return co_await awaitAll(std::move(calls));
}

class TokenBrokerTest : public ::testing::Test {
protected:
    // An empty base stands for the fixture's own server. The event callback captures the fixture,
    // so a broker must not report anything after the test has ended.
    std::shared_ptr<TokenBroker> makeBroker(std::optional<AccessGrant> grant, QUrl base = QUrl()) {
        return TokenBroker::create(
            "device-1", "secret-1", VantoraAPIClient(base.isEmpty() ? server.baseUrl() : base),
            std::move(grant),
            [] { return QDateTime::fromMSecsSinceEpoch(qint64(kNow * 1000), Qt::UTC); },
            [this](const TokenBroker::Event& event) { events.push_back(event); });
    }

    qsizetype tokenRequests() const { return server.requests("POST", "/api/v1/token").size(); }

    FakeHttpServer server;
    std::vector<TokenBroker::Event> events;
};

TEST_F(TokenBrokerTest, CallersAtOnceShareOneRenewal) {
    FakeAnswer slow = FakeAnswer::json(200, brokerGrantJson("fresh", kNow + 3600));
    // Holds the answer back so that the renewal is still open when the second caller arrives.
    slow.delayMs = 50;
    server.answer("POST", "/api/v1/token", slow);
    const auto broker = makeBroker(AccessGrant{"stale", kNow - 10, std::nullopt});

    const QStringList tokens = runTask(twoAccessTokens(broker));

    EXPECT_EQ(tokens, QStringList({"fresh", "fresh"}));
    EXPECT_EQ(tokenRequests(), 1);
    EXPECT_EQ(server.requests()[0].body, R"({"deviceId":"device-1","deviceSecret":"secret-1"})");
    EXPECT_EQ(broker->grant(), (AccessGrant{"fresh", kNow + 3600, std::nullopt}));
    EXPECT_FALSE(broker->isRefreshing());
    // Two callers but one event, since events belong to the renewal and not to those waiting for
    // it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], TokenBroker::Event::refreshed(*broker->grant()));
}

TEST_F(TokenBrokerTest, RenewsOnlyWhatIsDue) {
    server.answer("POST", "/api/v1/token", FakeAnswer::json(200, brokerGrantJson("fresh", kNow + 3600)));
    struct Case {
        const char* name;
        std::optional<AccessGrant> grant;
        // Empty: accessToken; otherwise tokenAfterRejection with this token.
        QString rejected;
        QString expectedToken;
        qsizetype expectedRequests;
    };
    // accessToken renews ahead of expiry: 121 seconds left is enough, 100 is not. After a
    // rejection the rule differs. If the grant already holds another token than the rejected one,
    // that token is returned even with 100 seconds left, because someone has renewed meanwhile. It
    // must still be valid, though, and a grant that expires exactly now is not.
    const std::vector<Case> cases = {
        {"no grant", std::nullopt, {}, "fresh", 1},
        {"121 s left", AccessGrant{"old", kNow + 121, {}}, {}, "old", 0},
        {"100 s left", AccessGrant{"old", kNow + 100, {}}, {}, "fresh", 1},
        {"rejected an older token", AccessGrant{"current", kNow + 100, {}}, "older", "current", 0},
        {"rejected the current token", AccessGrant{"current", kNow + 3000, {}}, "current", "fresh",
         1},
        {"rejected, grant since expired", AccessGrant{"current", kNow, {}}, "older", "fresh", 1},
        {"rejected without a grant", std::nullopt, "older", "fresh", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        // A new broker for each case, so no grant renewed earlier can satisfy a later one.
        const auto broker = makeBroker(c.grant);
        const QString token = c.rejected.isEmpty()
                                  ? runTask(broker->accessToken())
                                  : runTask(broker->tokenAfterRejection(c.rejected));
        EXPECT_EQ(token, c.expectedToken);
        EXPECT_EQ(tokenRequests(), c.expectedRequests);
        // Handing a token out must leave the grant holding it.
        ASSERT_TRUE(broker->grant());
        EXPECT_EQ(broker->grant()->accessToken, c.expectedToken);
    }
}

// Any 401 on renewal drops the grant and reports a sign-out. The body decides just which error the
// caller gets: signedOut for device_revoked, unauthorized otherwise.
TEST_F(TokenBrokerTest, ARefusedDeviceClearsTheGrantAndSignsOutOnce) {
    struct Case {
        QByteArray body;
        VantoraAPIError expected;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"error":"device_revoked"})", VantoraAPIError::signedOut()},
             {R"({"error":"expired"})", VantoraAPIError::unauthorized()},
         }) {
        SCOPED_TRACE(c.body.toStdString());
        events.clear();
        server.clearLog();
        server.answer("POST", "/api/v1/token", FakeAnswer::json(401, c.body));
        // Ten seconds left is still valid but already due, so the call has to attempt a renewal.
        const auto broker = makeBroker(AccessGrant{"old", kNow + 10, {}});

        try {
            runTask(broker->accessToken());
            ADD_FAILURE() << "the renewal did not fail";
        } catch (const VantoraAPIError& error) {
            EXPECT_EQ(error, c.expected);
        }
        EXPECT_EQ(broker->grant(), std::nullopt);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], TokenBroker::Event::signedOut());

        // A refusal does not shut the broker down. With no grant left, the next call asks the
        // server again, which makes two requests.
        EXPECT_THROW(runTask(broker->accessToken()), VantoraAPIError);
        EXPECT_EQ(tokenRequests(), 2);
    }
}

// A server fault or a lost connection says nothing about the device, so the old grant must survive
// for a later attempt and no sign-out may be reported.
TEST_F(TokenBrokerTest, OtherFailuresLeaveTheGrantAndSayNothing) {
    const QUrl closed = FakeHttpServer::refusingUrl();
    server.answer("POST", "/api/v1/token", FakeAnswer::json(500, R"({"error":"boom"})"));
    const AccessGrant old{"old", kNow + 10, {}};
    struct Case {
        const char* name;
        QUrl base;
        VantoraAPIError expected;
    };
    for (const Case& c : std::vector<Case>{
             {"server fault", server.baseUrl(), VantoraAPIError::server(500, "boom")},
             {"no network", closed,
              VantoraAPIError::network(VantoraAPIError::unreachableMessage())},
         }) {
        SCOPED_TRACE(c.name);
        const auto broker = makeBroker(old, c.base);
        try {
            runTask(broker->accessToken());
            ADD_FAILURE() << "the renewal did not fail";
        } catch (const VantoraAPIError& error) {
            EXPECT_EQ(error, c.expected);
        }
        EXPECT_EQ(broker->grant(), old);
        EXPECT_FALSE(broker->isRefreshing());
        // The events are not cleared between the cases, so this also covers the ones before.
        EXPECT_TRUE(events.empty());
    }
}

// The renewal belongs to the broker, not to the caller that set it off. Cancelling frees that
// caller alone, and the fresh grant is still stored and reported.
TEST_F(TokenBrokerTest, ACancelledCallerLeavesTheRenewalRunning) {
    FakeAnswer slow = FakeAnswer::json(200, brokerGrantJson("fresh", kNow + 3600));
    // Leaves time for the cancellation to land between the arrival of the request and its answer.
    slow.delayMs = 100;
    server.answer("POST", "/api/v1/token", slow);
    const auto broker = makeBroker(std::nullopt);
    CancellationToken cancel;
    QObject owner;
    test::cancelWhenReceived(server, cancel, owner);

    EXPECT_THROW(runTask(broker->accessToken(cancel)), CancelledError);
    EXPECT_TRUE(broker->isRefreshing());

    QElapsedTimer waited;
    waited.start();
    // No task drives the event loop any more, so it is pumped by hand until the answer is handled.
    // The limit of five seconds turns a renewal that never ends into a failed check instead of a
    // hang.
    while (broker->isRefreshing() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(broker->grant(), (AccessGrant{"fresh", kNow + 3600, std::nullopt}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, TokenBroker::Event::Kind::Refreshed);
}

} // namespace
} // namespace vantora
