/*
 * Drives ASCClient against a local fake server and a clock the tests can move, checking both what
 * is sent and what comes back. A test scripts the server's answers, runs a request to its end,
 * then compares the outcome with the server's request log or the elapsed clock time. The scripted
 * answers, the log and the client's token and quota carry over between the steps of one test, so
 * the order of those steps matters.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "support/ConnectTestSupport.h"
#include "connect/ASCError.h"
#include "platform/Error.h"

namespace vantora::test {
namespace {

using Answer = ASCClient::Answer;

// The address and the cancellation token are taken by value so that the coroutine frame owns them
// while it is suspended. The client is only pointed to and has to outlive the task.
QCoro::Task<Answer> get(ASCClient* client, QUrl url, bool failOnError,
                        CancellationToken cancel = {}) {
    co_return co_await client->send("GET", std::move(url), std::nullopt, failOnError,
                                    std::move(cancel));
}

class ASCTransportTest : public ASCClientTest {
protected:
    // The error a GET of the path ends with (failures asked for), or absent when it succeeds.
    std::optional<ASCError> failureOf(const QString& path) {
        // Only ASCError is turned into a result. Any other exception, such as CancelledError,
        // passes through and fails the test that called this.
        try {
            runVirtual(get(client.get(), client->url(path), true));
        } catch (const ASCError& error) {
            return error;
        }
        return std::nullopt;
    }
};

TEST_F(ASCTransportTest, BuildsUrlsFromPathAndSortedQuery) {
    const QString base = server.baseUrl().toString();
    EXPECT_EQ(client->url(QStringLiteral("/v1/apps")).toString(),
              base + QStringLiteral("/v1/apps"));
    // Parameters come out sorted by name, so "filter[granularity]" precedes "limit" although it is
    // given second. The brackets are percent-encoded and the comma stays as it is.
    EXPECT_EQ(client
                  ->url(QStringLiteral("/v1/apps"),
                        {{QStringLiteral("limit"), QStringLiteral("200")},
                         {QStringLiteral("filter[granularity]"), QStringLiteral("DAILY,WEEKLY")}})
                  .toString(QUrl::FullyEncoded),
              base + QStringLiteral("/v1/apps?filter%5Bgranularity%5D=DAILY,WEEKLY&limit=200"));
    // The slash ending the base and the one starting the path become a single slash, while the
    // slash at the end of the path is kept.
    ASCClient nested(credentials, server.url(QStringLiteral("/root/")));
    EXPECT_EQ(nested.url(QStringLiteral("/v1/apps/")).path(), QStringLiteral("/root/v1/apps/"));
}

TEST_F(ASCTransportTest, AClientGivenNoAddressUsesTheOneTheEnvironmentNames) {
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(200, R"({"data":[]})"));
    // The variable is set only while the client is constructed. The request below still reaches
    // the fake server after the variable is gone, which shows that the address is read once, in
    // the constructor. A client built later falls back to the public host.
    qputenv("VantoraAppStoreConnectURL", server.baseUrl().toString().toUtf8());
    ASCClient configured(credentials);
    qunsetenv("VantoraAppStoreConnectURL");

    EXPECT_EQ(runVirtual(get(&configured, configured.url(QStringLiteral("/v1/apps")), true)).status,
              200);
    EXPECT_EQ(server.requests("GET", QStringLiteral("/v1/apps")).size(), 1);
    EXPECT_EQ(ASCClient(credentials).url(QStringLiteral("/v1/apps")).host(),
              QStringLiteral("api.appstoreconnect.apple.com"));
}

TEST_F(ASCTransportTest, SendsTheTokenAndJsonHeadersToItsOwnOrigin) {
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(200, R"({"data":[]})"));
    server.answer("POST", QStringLiteral("/v1/things"), FakeAnswer::json(201, R"({"ok":1})"));
    const Answer got = runVirtual(get(
        client.get(),
        client->url(QStringLiteral("/v1/apps"), {{QStringLiteral("limit"), QStringLiteral("2")}}),
        true));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, QByteArray(R"({"data":[]})"));
    const Answer posted = runVirtual(client->send("POST", client->url(QStringLiteral("/v1/things")),
                                                  QByteArray(R"({"a":1})"), true));
    EXPECT_EQ(posted.status, 201);

    // The log keeps arrival order, so index 0 is the GET and index 1 the POST. The size is
    // asserted first because indexing a shorter list would be invalid.
    const QList<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("limit")), QStringLiteral("2"));
    // Token texts are compared without printing them.
    EXPECT_TRUE(requests[0].headers.value("Authorization") ==
                "Bearer " + client->token().toLatin1());
    EXPECT_EQ(requests[0].headers.value("Accept"), QByteArray("application/json"));
    // A request without a body names no content type; only the POST, which has one, does.
    EXPECT_FALSE(requests[0].headers.contains("Content-Type"));
    EXPECT_EQ(requests[1].headers.value("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(requests[1].body, QByteArray(R"({"a":1})"));

    // Another origin never sees the token: the request is refused before it is sent.
    QUrl elsewhere = server.url(QStringLiteral("/v1/apps"));
    // Changing the host alone is enough to make another origin, even with scheme, port and path
    // unchanged.
    elsewhere.setHost(QStringLiteral("localhost"));
    try {
        // Errors for statuses are not asked for here, yet the refusal still throws: it is a
        // transport error, not an answer with a status. The log staying at two requests proves
        // that nothing went out.
        runVirtual(get(client.get(), elsewhere, false));
        ADD_FAILURE() << "a request to another origin was sent";
    } catch (const ASCError& error) {
        EXPECT_EQ(error.kind(), ASCError::Kind::transport);
    }
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(ASCTransportTest, ReusesTheTokenUntilAMinuteBeforeItRunsOut) {
    // The first call signs the token and so starts its 900 seconds. After 600 + 239 = 839 seconds
    // 61 are left and it is reused; one second later exactly 60 are left and a new one is signed.
    const QString first = client->token();
    clock.advance(600);
    EXPECT_TRUE(client->token() == first);
    clock.advance(239);
    // 61 seconds left.
    EXPECT_TRUE(client->token() == first);
    clock.advance(1);
    const QString second = client->token();
    EXPECT_TRUE(second != first);
    EXPECT_TRUE(client->token() == second);

    // A rejected token is dropped, so the next request signs anew.
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(401, "{}"));
    // Moving the clock gives the next token a different issue time, so it differs from the second
    // one whatever its signature looks like.
    clock.advance(5);
    EXPECT_EQ(runVirtual(get(client.get(), client->url(QStringLiteral("/v1/apps")), false)).status,
              401);
    // The rejected request must have carried the second token; without this check, a token
    // replaced before sending would also satisfy the last expectation.
    EXPECT_TRUE(authorizationOf(0) == "Bearer " + second.toLatin1());
    EXPECT_TRUE(client->token() != second);
}

TEST_F(ASCTransportTest, WaitsOutRateLimitingThreeTimes) {
    server.answerInTurn("GET", QStringLiteral("/v1/apps"),
                        {FakeAnswer::json(429, "{}"), FakeAnswer::json(429, "{}"),
                         FakeAnswer::json(429, "{}"), FakeAnswer::json(200, R"({"data":[]})")});
    // The waits run on the test clock, so their length can be checked exactly: the three together
    // take 120 seconds, and the fourth request gets the 200.
    const double start = clock.uptime();
    EXPECT_EQ(runVirtual(get(client.get(), client->url(QStringLiteral("/v1/apps")), true)).status,
              200);
    EXPECT_EQ(clock.uptime() - start, 120.0);
    EXPECT_EQ(server.requests().size(), 4);

    // Emptying the log restarts the count, so the four requests below belong to the second call
    // alone.
    server.clearLog();
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(429, "{}"));
    // After the first try and three repeats the client gives up, and the fourth 429 becomes the
    // error.
    EXPECT_EQ(failureOf(QStringLiteral("/v1/apps")), ASCError::rateLimited());
    EXPECT_EQ(server.requests().size(), 4);
    // When errors are not asked for, the same final 429 is handed back as an ordinary answer.
    EXPECT_EQ(runVirtual(get(client.get(), client->url(QStringLiteral("/v1/apps")), false)).status,
              429);
}

TEST_F(ASCTransportTest, StatusesBecomeErrorsOnlyWhenAsked) {
    struct Case {
        int status;
        QByteArray body;
        QString sentence;
    };
    // The first error's detail is preferred and its title is used only when there is no detail. An
    // empty detail still counts as present, so the 409 case does not fall back to "ignored". With
    // no usable text the sentence keeps its trailing space, as in the 404 case. A 401 has a fixed
    // message and drops the service's detail.
    const QList<Case> cases{
        {500, R"({"errors":[{"status":"500","title":"T","detail":"Server broke."}]})",
         QStringLiteral("App Store Connect answered 500. Server broke.")},
        {404, "", QStringLiteral("App Store Connect could not find it. ")},
        {403, R"({"errors":[{"title":"Not allowed","code":"FORBIDDEN_ERROR"}]})",
         QStringLiteral("This key's role does not allow that request. Not allowed")},
        {409, R"({"errors":[{"detail":"","title":"ignored"}]})",
         QStringLiteral("App Store Connect answered 409. ")},
        // A status written as a number makes the document unreadable.
        {422, R"({"errors":[{"status":422,"detail":"d"}]})",
         QStringLiteral("App Store Connect answered 422. ")},
        {400, R"({"errors":[]})", QStringLiteral("App Store Connect answered 400. ")},
        {401, R"({"errors":[{"detail":"d"}]})", ASCError::unauthorized().message()},
    };
    for (const Case& c : cases) {
        server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(c.status, c.body));
        const std::optional<ASCError> error = failureOf(QStringLiteral("/v1/apps"));
        ASSERT_TRUE(error) << c.status;
        EXPECT_EQ(error->message(), c.sentence);
        // The same answer is fetched again without asking for errors; status and body must then
        // arrive unchanged, even where the body could not be read as an error document.
        const Answer answer =
            runVirtual(get(client.get(), client->url(QStringLiteral("/v1/apps")), false));
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
    }
    // The error compares by status and extracted detail, so the JSON around "x" leaves no trace in
    // it.
    EXPECT_EQ(ASCError::from(500, R"({"errors":[{"detail":"x"}]})"), ASCError::http(500, "x"));
}

TEST_F(ASCTransportTest, NotesTheQuotaTheServiceReports) {
    // A null array means that no header is sent at all, which is a different case from a header
    // the client cannot read. The client is shared by the three calls, so each one starts from the
    // quota the previous one left.
    const auto quotaAfter = [this](QByteArray header) {
        FakeAnswer answer = FakeAnswer::json(200, "{}");
        if (!header.isNull()) {
            answer.headers.set("x-rate-limit", header);
        }
        server.answer("GET", QStringLiteral("/v1/apps"), answer);
        runVirtual(get(client.get(), client->url(QStringLiteral("/v1/apps")), true));
        return client->rateLimit();
    };
    EXPECT_EQ(quotaAfter("user-hour-lim:3600;user-hour-rem:3599;"), (ASCRateLimit{3600, 3599}));
    // Without the header the last quota stays.
    EXPECT_EQ(quotaAfter(QByteArray()), (ASCRateLimit{3600, 3599}));
    // A header that is present but lacks one of the two numbers clears the stored quota, whereas a
    // missing header leaves it alone.
    EXPECT_EQ(quotaAfter("user-hour-lim:3600"), std::nullopt);
}

TEST(ASCRateLimitTest, ReadsBothNumbersOrNothing) {
    // Entries are split at semicolons and spaces or tabs around names and values are ignored.
    // Colons before a name are skipped, but a second colon after it becomes part of the value, so
    // "user-hour-rem::5" is no number. A repeated name takes its last value, 7 rather than 5.
    // Signs are accepted, so the remainder may be -1. A fraction, an empty value or a number too
    // large to hold makes the whole result absent.
    const QList<std::pair<QString, std::optional<ASCRateLimit>>> cases{
        {QStringLiteral("user-hour-lim:3600;user-hour-rem:3599"), ASCRateLimit{3600, 3599}},
        {QStringLiteral(" user-hour-lim : 3600 ;\tuser-hour-rem:\t+12 ;;other:x"),
         ASCRateLimit{3600, 12}},
        {QStringLiteral("user-hour-rem:-1;user-hour-lim:5;user-hour-lim:7"), ASCRateLimit{7, -1}},
        {QStringLiteral("::user-hour-lim:1;user-hour-rem:2"), ASCRateLimit{1, 2}},
        {QStringLiteral("user-hour-lim:3600"), std::nullopt},
        {QStringLiteral("user-hour-lim:3600;user-hour-rem:35.5"), std::nullopt},
        {QStringLiteral("user-hour-lim:3600;user-hour-rem::5"), std::nullopt},
        {QStringLiteral("user-hour-lim:3600;user-hour-rem:"), std::nullopt},
        {QStringLiteral("user-hour-lim:1;user-hour-rem:99999999999999999999"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(ASCRateLimit::parse(value), expected) << value.toStdString();
    }
}

TEST_F(ASCTransportTest, TransferFailuresAndCancellationAreToldApart) {
    // Nothing is expected to listen on port 1 of the local machine, so the connection fails
    // without an answer and there is no status to report.
    ASCClient closed(credentials, QUrl(QStringLiteral("http://127.0.0.1:1")));
    const std::optional<ASCError> refused = [&]() -> std::optional<ASCError> {
        try {
            runVirtual(get(&closed, closed.url(QStringLiteral("/v1/apps")), true));
        } catch (const ASCError& error) {
            return error;
        }
        return std::nullopt;
    }();
    // Stops here if no error came back, since the lines below read the optional's content.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), ASCError::Kind::transport);
    EXPECT_TRUE(
        refused->message().startsWith(QStringLiteral("Could not reach App Store Connect: ")));

    FakeAnswer slow = FakeAnswer::json(200, "{}");
    // The answer is held back for 5000 ms and the cancel comes after 50, so the call is still
    // waiting for the server when it is cancelled.
    slow.delayMs = 5000;
    server.answer("GET", QStringLiteral("/v1/apps"), slow);
    CancellationToken cancel;
    // The lambda captures a copy of the token. Cancelling that copy has to reach the one passed to
    // the request, so copies share their state.
    QTimer::singleShot(50, [cancel] { cancel.cancel(); });
    EXPECT_THROW(runTask(get(client.get(), client->url(QStringLiteral("/v1/apps")), true, cancel)),
                 CancelledError);

    // A cancel during a rate-limit wait ends the call the same way.
    server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(429, "{}"));
    // A fresh token is needed because the first one is already cancelled and would end the call
    // before any wait began.
    CancellationToken waiting;
    QTimer::singleShot(50, [waiting] { waiting.cancel(); });
    EXPECT_THROW(runTask(get(client.get(), client->url(QStringLiteral("/v1/apps")), true, waiting)),
                 CancelledError);
}

} // namespace
} // namespace vantora::test
