/*
 * Checks how the classifier client sends its questions, waits and retries, renews its token,
 * reports failures and stops when cancelled. One fake server plays both the token endpoint and the
 * classifier, so a test can see which of the two was called. The fixture's client normally gets a
 * sleep that only records the requested seconds, which lets long retry schedules finish at once.
 * The retry rules sit in one table of scripted replies, and the last test uses the real waits on a
 * manual clock.
 */
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QObject>

#include <gtest/gtest.h>

#include "account/TokenBroker.h"
#include "account/ZandroClient.h"
#include "account/ZandroError.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "platform/ManualClock.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/VirtualTime.h"

#include "AccountTestSupport.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::FakeHttpServer;
using test::runTask;

const QByteArray answersBody = R"({"answers":{"intent":{"noul":0.9}},"usage":{"input_tokens":7}})";

// The header is added only when retryAfter is not null. The default argument is null, so leaving
// it out sends no Retry-After at all, while an empty but non-null value would still send one.
FakeAnswer reply(int status, QByteArray body = {}, QByteArray retryAfter = {}) {
    FakeAnswer answer = FakeAnswer::json(status, std::move(body));
    if (!retryAfter.isNull()) {
        answer.headers.add("Retry-After", retryAfter);
    }
    return answer;
}

class ZandroClientTest : public ::testing::Test {
protected:
    // Puts the renewal answer in place before every test. A test that scripts the same route again
    // replaces it.
    ZandroClientTest() {
        server.answer("POST", "/api/v1/token",
                      FakeAnswer::json(200, R"({"accessToken":"t2","expiresAt":1800003600})"));
    }

    // A client whose broker holds the valid token "t1" (or none) and renews to "t2"; its waits
    // are only noted down unless the program's clock should run them.
    ZandroClient makeClient(bool withGrant = true, bool realSleep = false) {
        // Left default-constructed when real waits are wanted; the client then sleeps on the
        // program's clock.
        ZandroClient::Sleep sleep;
        if (!realSleep) {
            // Holds its own reference to the log, so the client may outlive the fixture's pointer.
            // The seconds are noted and a sleep of zero stands in for the wait, still carrying the
            // cancellation token.
            sleep = [log = sleeps](double seconds, CancellationToken cancel) {
                log->push_back(seconds);
                return sleepFor(0, std::move(cancel));
            };
        }
        return ZandroClient(
            test::judgeAuthFor(server, withGrant ? std::optional<QString>("t1") : std::nullopt),
            "kelo-latest", session, sleep);
    }

    QList<test::ReceivedRequest> calls() const { return server.requests("POST", "/api/v1/nolvex"); }

    // Takes the client by value so that the coroutine frame owns it for as long as the task runs.
    // State and questions are locals of the same frame and therefore stay alive across the
    // co_await.
    static QCoro::Task<NolvexResponse> ask(ZandroClient client, int attempts = 5,
                                           CancellationToken cancel = {}) {
        const JSONValue state =
            JSONValue::object({{QStringLiteral("keyword"), QStringLiteral("w")}});
        JSONValue::Object questions;
        questions.insert(QStringLiteral("intent"),
                         JSONValue::object({{QStringLiteral("type"), QStringLiteral("noul")}}));
        co_return co_await client.send(state, questions, attempts, cancel);
    }

    FakeHttpServer server;
    std::shared_ptr<HttpClient> session = std::make_shared<HttpClient>();
    std::shared_ptr<std::vector<double>> sleeps = std::make_shared<std::vector<double>>();
};

TEST_F(ZandroClientTest, PostsTheQuestionSetWithTheBearerToken) {
    server.answer("POST", "/api/v1/nolvex", reply(200, answersBody));

    const NolvexResponse response = runTask(ask(makeClient()));

    EXPECT_EQ(response.answer("intent")->noul, 0.9);
    const auto recorded = calls();
    ASSERT_EQ(recorded.size(), 1);
    const auto& request = recorded[0];
    // Compared as bytes, so the member order counts too: model, questions, state.
    EXPECT_EQ(request.body, R"({"model":"kelo-latest","questions":{"intent":{"type":"noul"}},)"
                            R"("state":{"keyword":"w"}})");
    EXPECT_EQ(request.headers.value("Authorization"), "Bearer t1");
    EXPECT_EQ(request.headers.value("Content-Type"), "application/json");
    EXPECT_EQ(request.headers.value("Accept"), "application/json");
    // The token "t1" is still valid, so no renewal may be asked for.
    EXPECT_TRUE(server.requests("POST", "/api/v1/token").isEmpty());
}

TEST_F(ZandroClientTest, TheEndpointLivesBeneathTheBrokersOwnService) {
    // No request is sent here. The classifier's address follows from the broker's account service,
    // and its /svc prefix must be kept.
    const auto broker = TokenBroker::create("device-1", "secret-1",
                                            VantoraAPIClient(QUrl("https://account.example/svc")));

    EXPECT_EQ(JudgeAuth::proxy(broker).endpoint, QUrl("https://account.example/svc/api/v1/nolvex"));
}

// 500, 502, 503, 504 and 529 are retried after a wait, and 429 is retried too under its own limit.
// 400, 404, 501, 505 and an unreadable 200 fail after a single request, because asking again is
// not expected to help.
TEST_F(ZandroClientTest, RetriesRenewsAndGivesUpAsTheRepliesSay) {
    // 313 bytes long, so the error may quote only the first 200: "<html>" and 194 of the x's.
    const QByteArray page = "<html>" + QByteArray(300, 'x') + "</html>";
    const QByteArray cut = R"({"answers":{"intent":{"noul":)";
    struct Case {
        const char* name;
        // When the calls outnumber the replies, the last reply repeats; a single 500 therefore
        // serves all five attempts.
        QList<FakeAnswer> replies;
        // Counts the first try as well, so five attempts have at most four waits between them. A
        // 429 uses none up: two in a row wait 0.5 and 0.5, not 0.5 and 1. With zero attempts
        // nothing is sent and the call reads as overloaded.
        int attempts;
        // The base waits; each may be up to the jitter longer.
        std::vector<double> waits;
        int requests;
        // Empty when the call must succeed.
        std::optional<ZandroError> failure;
        // The expected tokens in request order; left empty where they are not checked. A 401 or
        // 403 renews the token without a wait, but once per call: after "t1" is refused and "t2"
        // meets a 503, a further 401 means signed out.
        QList<QByteArray> bearers = {};
    };
    // Without a usable Retry-After the wait starts at 0.5 seconds and doubles up to 8. A plain
    // number of seconds is used instead, blanks trimmed and 30 at most, so 120 becomes 30.
    // Negative, hexadecimal, infinite, worded and dated values count as absent. Repeated 429s
    // asking for 50 wait 30 three times, and the fourth reply ends the call.
    const std::vector<Case> cases = {
        {"Retry-After 2", {reply(503, {}, "2"), reply(200, answersBody)}, 5, {2}, 2, {}},
        {"Retry-After capped", {reply(503, {}, "120"), reply(200, answersBody)}, 5, {30}, 2, {}},
        {"Retry-After padded", {reply(503, {}, " 3\t "), reply(200, answersBody)}, 5, {3}, 2, {}},
        {"Retry-After negative", {reply(503, {}, "-1"), reply(200, answersBody)}, 5, {0.5}, 2, {}},
        {"Retry-After hexadecimal", {reply(503, {}, "0x10"), reply(200, answersBody)}, 5, {0.5}, 2, {}},
        {"Retry-After infinite", {reply(503, {}, "inf"), reply(200, answersBody)}, 5, {0.5}, 2, {}},
        {"Retry-After words", {reply(502, {}, "soon"), reply(200, answersBody)}, 5, {0.5}, 2, {}},
        {"Retry-After date",
         {reply(529, {}, "Wed, 21 Oct 2026 07:28:00 GMT"), reply(504, {}), reply(200, answersBody)},
         5,
         {0.5, 1},
         3,
         {}},
        {"five server errors",
         {reply(500, R"({"message":"secret detail"})")},
         5,
         {0.5, 1, 2, 4},
         5,
         ZandroError::overloaded()},
        {"eight-second ceiling",
         {reply(500)},
         7,
         {0.5, 1, 2, 4, 8, 8},
         7,
         ZandroError::overloaded()},
        {"one attempt", {reply(503)}, 1, {}, 1, ZandroError::overloaded()},
        {"rate limits until the budget is spent",
         {reply(429, {}, "50")},
         5,
         {30, 30, 30},
         4,
         ZandroError::overloaded()},
        {"rate limit keeps the attempt number",
         {reply(429), reply(429), reply(200, answersBody)},
         5,
         {0.5, 0.5},
         3,
         {}},
        {"refused once",
         {reply(401), reply(200, answersBody)},
         5,
         {},
         2,
         {},
         {"Bearer t1", "Bearer t2"}},
        {"refused twice", {reply(401), reply(403)}, 5, {}, 2, ZandroError::signedOut()},
        {"one renewal per call",
         {reply(403), reply(503), reply(401)},
         5,
         {0.5},
         3,
         ZandroError::signedOut(),
         {"Bearer t1", "Bearer t2", "Bearer t2"}},
        {"501 is no overload",
         {reply(501, R"({"message":"nope"})")},
         5,
         {},
         1,
         ZandroError::http(501, "nope")},
        {"505 is no overload",
         {reply(505, "bad version")},
         5,
         {},
         1,
         ZandroError::http(505, "bad version")},
        {"404 with a message",
         {reply(404, R"({"message":"no such model"})")},
         5,
         {},
         1,
         ZandroError::http(404, "no such model")},
        {"400 with a page",
         {FakeAnswer::text(400, page)},
         5,
         {},
         1,
         ZandroError::http(400, QString::fromUtf8(page.left(200)))},
        {"200 cut short",
         {reply(200, cut)},
         5,
         {},
         1,
         ZandroError::invalidResponse(QString::fromUtf8(cut))},
        {"no attempts", {reply(200, answersBody)}, 0, {}, 0, ZandroError::overloaded()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server and the wait log are shared by all cases, so both are emptied before each
        // one.
        server.clearLog();
        sleeps->clear();
        server.answerInTurn("POST", "/api/v1/nolvex", c.replies);
        // A fresh client starts from "t1" again; reusing one would carry over a token renewed by
        // an earlier case.
        const ZandroClient client = makeClient();

        try {
            runTask(ask(client, c.attempts));
            // The streamed text is evaluated only when the check fails, which is when c.failure
            // holds a value.
            EXPECT_FALSE(c.failure) << "expected " << c.failure->what();
        } catch (const ZandroError& error) {
            // Has to be an ASSERT, as the next lines read the optional's value.
            ASSERT_TRUE(c.failure) << error.what();
            EXPECT_EQ(error, *c.failure) << error.what();
            EXPECT_EQ(error.message(), c.failure->message());
        }
        EXPECT_EQ(calls().size(), c.requests);
        // Also an ASSERT, because the loop indexes the recorded waits by the expected count.
        ASSERT_EQ(sleeps->size(), c.waits.size());
        for (size_t i = 0; i < c.waits.size(); ++i) {
            // Jitter only lengthens a wait, even one capped at 30, so the base is the lower bound.
            EXPECT_GE((*sleeps)[i], c.waits[i]);
            EXPECT_LE((*sleeps)[i], c.waits[i] + ZandroClient::maxJitterSeconds);
        }
        const auto recorded = calls();
        // Stops at the shorter list; a missing request has already been reported by the count
        // above.
        for (qsizetype i = 0; i < c.bearers.size() && i < recorded.size(); ++i) {
            EXPECT_EQ(recorded[i].headers.value("Authorization"), c.bearers[i]);
        }
    }
    EXPECT_EQ(ZandroError::http(404, "no such model").message(),
              "The keyword classifier answered 404. no such model");
}

TEST_F(ZandroClientTest, AnAccountThatLostThisMacReadsAsSignedOut) {
    server.answer("POST", "/api/v1/token", FakeAnswer::json(401, R"({"error":"device_revoked"})"));
    server.answer("POST", "/api/v1/nolvex", reply(200, answersBody));

    try {
        // Holding no grant, the client must fetch a token first. The broker's signed-out error has
        // to arrive as the classifier's own, and the untouched classifier route shows that the
        // call ended before any question was sent.
        runTask(ask(makeClient(false)));
        ADD_FAILURE() << "the call did not fail";
    } catch (const ZandroError& error) {
        EXPECT_EQ(error, ZandroError::signedOut());
    }
    EXPECT_TRUE(calls().isEmpty());

    // Other account service failures pass through unchanged.
    server.answer("POST", "/api/v1/token", FakeAnswer::json(500, R"({"error":"boom"})"));
    EXPECT_THROW(runTask(ask(makeClient(false))), VantoraAPIError);
}

TEST_F(ZandroClientTest, WaitsRunOnTheProgramClockAndStopWhenCancelled) {
    ManualClock clock;
    // Sets the clock for the whole program, not just for this client.
    Clock::setCurrent(&clock);
    server.answerInTurn("POST", "/api/v1/nolvex",
                        {reply(503), reply(503), reply(200, answersBody)});
    const double start = clock.uptime();

    test::runVirtual(clock, ask(makeClient(true, true)), 0.25);

    EXPECT_EQ(calls().size(), 3);
    // The two waits are 0.5 and 1 second before jitter, hence at least 1.5. The extra second above
    // that leaves room for jitter and the clock's steps.
    EXPECT_GE(clock.uptime() - start, 1.5);
    EXPECT_LE(clock.uptime() - start, 2.5);

    server.clearLog();
    // Asks for a wait of 30 seconds. After the cancellation the call must end with CancelledError
    // and send no second request.
    server.answer("POST", "/api/v1/nolvex", reply(503, {}, "30"));
    CancellationToken cancel;
    QObject owner;
    test::cancelWhenReceived(server, cancel, owner);
    EXPECT_THROW(test::runVirtual(clock, ask(makeClient(true, true), 5, cancel), 0.001),
                 CancelledError);
    EXPECT_EQ(calls().size(), 1);
    // The clock is a local, so the program must let go of it before the test returns.
    Clock::setCurrent(nullptr);
}

} // namespace
} // namespace vantora
