/*
 * Runs the account service client against a fake HTTP server and checks both directions: the
 * method, path, headers and JSON body that go out, and the grant or VantoraAPIError that comes
 * back. A test scripts the server's answers first, runs the client's coroutine to its end with
 * runTask, and then reads the server's request log. The error table calls mapError directly, while
 * the tests after it check that the same errors reach a caller of the real requests. Refused
 * addresses and cancellation are kept apart from ordinary network failures.
 */
#include <optional>
#include <vector>

#include <QObject>

#include <gtest/gtest.h>

#include "account/VantoraAPIClient.h"
#include "platform/Error.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/VirtualTime.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::FakeHttpServer;
using test::runTask;

// The unknown member "extra" has to be ignored when this is read, and the half second in expiresAt
// has to survive, so the expiry cannot be cut to a whole number.
const QByteArray grantBody =
    R"({"accessToken":"grant-1","expiresAt":1800000000.5,"deviceSecret":"ds-1","extra":true})";

class VantoraAPIClientTest : public ::testing::Test {
protected:
    // Runs the task to its end and hands back the error it threw. Only VantoraAPIError is caught,
    // so an exception of another type still fails the test. If the task succeeds, the failure is
    // recorded first; the notFound() returned after it only satisfies the return type and cannot
    // turn the test green.
    template<typename T>
    VantoraAPIError failureOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const VantoraAPIError& error) {
            return error;
        }
        ADD_FAILURE() << "the request did not fail with an account service error";
        return VantoraAPIError::notFound();
    }

    // Must stay declared before api, whose initialiser asks the server for its address; members
    // are built in declaration order.
    FakeHttpServer server;
    VantoraAPIClient api{server.baseUrl()};
};

TEST_F(VantoraAPIClientTest, RegistersThisMacWithTheSignInToken) {
    server.answer("POST", "/api/v1/devices", FakeAnswer::json(201, grantBody));

    const AccessGrant grant =
        runTask(api.registerDevice("sign-in-token", "device-1", QStringLiteral("Ana’s Mac")));

    EXPECT_EQ(grant, (AccessGrant{"grant-1", 1800000000.5, QStringLiteral("ds-1")}));
    const auto requests = server.requests("POST", "/api/v1/devices");
    ASSERT_EQ(requests.size(), 1);
    // Compared byte for byte: compact JSON, deviceId before name, and the curly apostrophe as
    // plain UTF-8 rather than an escape.
    EXPECT_EQ(requests[0].body, R"({"deviceId":"device-1","name":"Ana’s Mac"})");
    EXPECT_EQ(requests[0].headers.value("Authorization"), "Bearer sign-in-token");
    EXPECT_EQ(requests[0].headers.value("Accept"), "application/json");
    EXPECT_EQ(requests[0].headers.value("Content-Type"), "application/json");
}

TEST_F(VantoraAPIClientTest, TokenSendsOnlyTheDeviceSecretBeneathTheBasePath) {
    server.answer("POST", "/svc/api/v1/token",
                  FakeAnswer::json(200, R"({"accessToken":"grant-2","expiresAt":12})"));
    // Both spellings of the base must lead to /svc/api/v1/token; joining "/svc/" carelessly would
    // double the slash and miss the scripted path.
    for (const QString& base : {QStringLiteral("/svc"), QStringLiteral("/svc/")}) {
        SCOPED_TRACE(base.toStdString());
        // Drops the requests of the previous pass, or the second pass would count two. The
        // scripted answer stays in force for both.
        server.clearLog();
        const VantoraAPIClient scoped(server.url(base));

        const AccessGrant grant = runTask(scoped.token("device-1", "secret-1"));

        // A renewal without a deviceSecret is still a full grant; the secret is then absent, not
        // an empty string.
        EXPECT_EQ(grant, (AccessGrant{"grant-2", 12, std::nullopt}));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].path, "/svc/api/v1/token");
        EXPECT_EQ(requests[0].body, R"({"deviceId":"device-1","deviceSecret":"secret-1"})");
        EXPECT_FALSE(requests[0].headers.contains("Authorization"));
    }
}

TEST_F(VantoraAPIClientTest, DeleteCarriesTheGrantButNoBody) {
    server.answer("DELETE", "/api/v1/devices/device-1", FakeAnswer::text(204, {}));

    // The path is relative to /api/v1/, so "devices/device-1" arrives as /api/v1/devices/device-1.
    runTask(api.send("DELETE", "devices/device-1", QStringLiteral("grant-1")));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[0].headers.value("Authorization"), "Bearer grant-1");
    EXPECT_EQ(requests[0].headers.value("Accept"), "application/json");
    EXPECT_FALSE(requests[0].headers.contains("Content-Type"));
    EXPECT_TRUE(requests[0].body.isEmpty());
}

TEST_F(VantoraAPIClientTest, MapsFailedAnswersByStatusAndCode) {
    struct Case {
        int status;
        QByteArray body;
        VantoraAPIError expected;
    };
    // Only 401 looks at the code: the two known strings mean signed out, and an empty body, a
    // page, a number or an array around the right word all fall back to unauthorized. 404 and 409
    // are settled by the status alone. The other statuses keep both parts, so 500 with "boom"
    // becomes server(500, "boom"), and 0 takes the same path.
    const std::vector<Case> cases = {
        {401, R"({"error":"device_revoked"})", VantoraAPIError::signedOut()},
        {401, R"({"error":"invalid_device"})", VantoraAPIError::signedOut()},
        {401, {}, VantoraAPIError::unauthorized()},
        {401, "<html>no</html>", VantoraAPIError::unauthorized()},
        {401, R"({"error":7})", VantoraAPIError::unauthorized()},
        {401, R"(["invalid_device"])", VantoraAPIError::unauthorized()},
        {404, R"({"error":"device_revoked"})", VantoraAPIError::notFound()},
        {409, "anything", VantoraAPIError::deviceConflict()},
        {500, R"({"error":"boom"})", VantoraAPIError::server(500, "boom")},
        {503, {}, VantoraAPIError::server(503, {})},
        {0, R"({"error":"x"})", VantoraAPIError::server(0, "x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Six cases share status 401, so the body is what tells them apart in a failure report.
        SCOPED_TRACE(c.body.toStdString());
        EXPECT_EQ(VantoraAPIClient::mapError(c.status, c.body), c.expected);
    }
    // The message names the status but leaves out the code "boom".
    EXPECT_EQ(VantoraAPIError::server(503, "boom").message(),
              "Vantora's server answered 503. Try again shortly.");
}

TEST_F(VantoraAPIClientTest, FailedAnswersReachTheCallerAsErrors) {
    server.answer("POST", "/api/v1/token", FakeAnswer::json(401, R"({"error":"device_revoked"})"));
    EXPECT_EQ(failureOf(api.token("device-1", "secret-1")), VantoraAPIError::signedOut());

    // A success that does not hold a grant reads as a server fault named 200, whatever 2xx came.
    server.answer("POST", "/api/v1/devices", FakeAnswer::json(201, R"({"accessToken":"grant-1"})"));
    // The body is sound JSON, but without expiresAt it is no grant.
    const VantoraAPIError unexpected = failureOf(api.registerDevice("t", "device-1", "Mac"));
    EXPECT_EQ(unexpected, VantoraAPIError::server(200, "unexpected_response"));
    EXPECT_EQ(unexpected.message(), "Vantora's server answered 200. Try again shortly.");
}

TEST_F(VantoraAPIClientTest, AnUnreachableServerGivesTheOneNetworkMessage) {
    const VantoraAPIClient unreachable(FakeHttpServer::refusingUrl());

    const VantoraAPIError error = failureOf(unreachable.token("device-1", "secret-1"));

    // Whatever the transport reports is replaced by one fixed text.
    EXPECT_EQ(error, VantoraAPIError::network(VantoraAPIError::unreachableMessage()));
    EXPECT_EQ(error.message(), "Vantora couldn't reach its server. Check your connection.");
}

TEST_F(VantoraAPIClientTest, ARefusedAddressFailsEveryRequestWithItsReasonAndSendsNothing) {
    // Both routes would succeed if they were reached, so the failures below can only come from the
    // refusal.
    server.answer("POST", "/api/v1/token", FakeAnswer::json(200, grantBody));
    server.answer("POST", "/api/v1/devices", FakeAnswer::json(201, grantBody));
    const QString why = QStringLiteral("The address in VantoraAPIBaseURL was refused.");
    api.setRefusal(why);
    EXPECT_EQ(failureOf(api.token("device-1", "secret-1")), VantoraAPIError::network(why));
    EXPECT_EQ(failureOf(api.registerDevice("t", "device-1", "Mac")), VantoraAPIError::network(why));
    EXPECT_TRUE(server.requests().isEmpty());

    // Plain http to a host that is not loopback, a foreign scheme and a text without a scheme are
    // each refused, and the reason quotes the address.
    for (const char* address : {"http://192.0.2.1", "ftp://api.example.test", "garbage"}) {
        SCOPED_TRACE(address);
        qputenv("VantoraAPIBaseURL", address);
        const VantoraAPIClient made = makeAPIClient();
        // Unset before the first assertion, since a failing ASSERT leaves the test at once and the
        // variable would leak into later tests.
        qunsetenv("VantoraAPIBaseURL");
        ASSERT_TRUE(made.refusal());
        EXPECT_TRUE(made.refusal()->contains(QString::fromLatin1(address)));
    }
    // Plain http is accepted here because the host is the loopback address.
    for (const char* address : {"https://api.example.test", "http://[::1]:8080"}) {
        SCOPED_TRACE(address);
        qputenv("VantoraAPIBaseURL", address);
        const VantoraAPIClient made = makeAPIClient();
        qunsetenv("VantoraAPIBaseURL");
        EXPECT_EQ(made.refusal(), std::nullopt);
        EXPECT_EQ(made.baseURL(), QUrl(QString::fromLatin1(address)));
    }
}

TEST_F(VantoraAPIClientTest, CancellingInFlightIsACancellationNotANetworkFailure) {
    FakeAnswer slow = FakeAnswer::json(200, grantBody);
    // Holds the answer back for five seconds, so the cancellation meets a request that is still
    // open.
    slow.delayMs = 5000;
    server.answer("POST", "/api/v1/token", slow);
    CancellationToken cancel;
    QObject owner;
    test::cancelWhenReceived(server, cancel, owner);

    // The expected type is the point: a VantoraAPIError for a broken connection would fail this
    // check.
    EXPECT_THROW(runTask(api.token("device-1", "secret-1", cancel)), CancelledError);
}

} // namespace
} // namespace vantora
