/*
 * Runs the sign-in client against a fake HTTP server and a manual clock, then checks the PKCE
 * helpers on their own. Requests go out through a client built on the fake server, whose log then
 * shows the method, target, headers and body that arrived. Answers and refusals are compared as
 * whole sessions or errors, some through the server and some by calling the decoder or the error
 * mapping directly. The clock is installed for the whole process during a test, which lets expiry
 * times be compared exactly. Tests of the configured client pass their addresses through
 * environment variables and unset them again.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "account/Pkce.h"
#include "account/SupabaseAuthClient.h"
#include "account/SupabaseAuthError.h"
#include "model/JSONValue.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ManualClock.h"
#include "platform/NetworkError.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestStrings.h"

namespace vantora {

// Failures print as their case and sentence.
static void PrintTo(const SupabaseAuthError& error, std::ostream* out) {
    *out << int(error.kind()) << " " << error.what();
}

namespace {

using test::FakeAnswer;
using test::q;
using test::runTask;

// The lifetime of 120 seconds differs from the 3600 used when none can be read, so a test can tell
// a decoded value from the fallback.
const QByteArray kSessionAnswer =
    R"({"access_token":"access-1","refresh_token":"refresh-1","expires_in":120,)"
    R"("user":{"email":"ann@example.com"}})";

// GoogleTest builds a new fixture for each test, so answers and logged requests never carry over
// from one test to the next.
class SupabaseAuthClientTest : public ::testing::Test {
protected:
    // The installed pointer refers to a member of this fixture, so TearDown has to withdraw it
    // before the fixture is destroyed.
    void SetUp() override { Clock::setCurrent(&clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }

    // The backend lives below a path of its own, so the tests also see how paths are joined.
    SupabaseAuthClient client() const {
        // The stale query on the Google address is there to be dropped: googleURL must return an
        // address whose query holds the challenge alone.
        return SupabaseAuthClient(server.url("/sb"), "key-123",
                                  QUrl("https://api.example.test/auth/google?stale=1"));
    }

    // Runs the task to its end and hands back the error it threw, so that a test can compare it as
    // a value. Exceptions of other types pass through and fail the test.
    SupabaseAuthError failureOf(QCoro::Task<SupabaseSession> task) {
        try {
            runTask(std::move(task));
        } catch (const SupabaseAuthError& error) {
            return error;
        }
        // Reached when the task succeeded. The failure is already recorded here; the error
        // returned below merely gives the caller something to compare.
        ADD_FAILURE() << "no SupabaseAuthError";
        return SupabaseAuthError::codeRejected();
    }

    ManualClock clock;
    test::FakeHttpServer server;
};

// Bodies are compared byte for byte, so this pins the order of the keys and the absence of extra
// fields as well as the values.
TEST_F(SupabaseAuthClientTest, PostsSortedJsonWithTheKeyAndNothingElse) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(const SupabaseAuthClient&)> call;
        QString path;
        // The answer is registered under the path without its query, while the logged target
        // includes the query. Keeping both lets the two token cases prove their grant_type.
        QByteArray target;
        QByteArray body;
    };
    // Gives the calls that return a session the same signature as sendCode, so that one table can
    // hold them all. The task is taken by value and so lives in the coroutine's own frame while it
    // is awaited.
    const auto discard = [](QCoro::Task<SupabaseSession> task) -> QCoro::Task<void> {
        co_await std::move(task);
    };
    const Case cases[] = {
        {"otp", [](const SupabaseAuthClient& c) { return c.sendCode("ann@example.com"); },
         "/sb/auth/v1/otp", "/sb/auth/v1/otp", R"({"create_user":true,"email":"ann@example.com"})"},
        {"verify",
         [&](const SupabaseAuthClient& c) {
             return discard(c.verifyCode("ann@example.com", "123456"));
         },
         "/sb/auth/v1/verify", "/sb/auth/v1/verify",
         R"({"email":"ann@example.com","token":"123456","type":"email"})"},
        {"pkce",
         [&](const SupabaseAuthClient& c) { return discard(c.exchangeCode("auth-7", "ver-8")); },
         "/sb/auth/v1/token", "/sb/auth/v1/token?grant_type=pkce",
         R"({"auth_code":"auth-7","code_verifier":"ver-8"})"},
        {"refresh", [&](const SupabaseAuthClient& c) { return discard(c.refresh("refresh-9")); },
         "/sb/auth/v1/token", "/sb/auth/v1/token?grant_type=refresh_token",
         R"({"refresh_token":"refresh-9"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count below would include the requests of earlier cases.
        server.clearLog();
        server.answer("POST", c.path, FakeAnswer::json(200, kSessionAnswer));
        // The temporary client lives until the end of this full expression, so it outlasts the
        // task that was started on it.
        runTask(c.call(client()));
        // An assertion rather than an expectation, because taking the first element of an empty
        // list is not allowed.
        ASSERT_EQ(server.requests().size(), 1);
        const auto request = server.requests().first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.headers.value("apikey"), "key-123");
        EXPECT_EQ(request.headers.value("Content-Type"), "application/json");
        EXPECT_EQ(request.headers.value("Accept"), "application/json");
        // The publishable key travels in the apikey header alone; these calls must not present it,
        // or a session's token, as a bearer credential.
        EXPECT_FALSE(request.headers.contains("Authorization"));
    }
}

TEST_F(SupabaseAuthClientTest, ReadsSessionAnswers) {
    // Expiry is the time of decoding plus the lifetime, so the exact comparisons below need the
    // clock to stand still after this reading.
    const QDateTime start = clock.now();
    server.answer("POST", "/sb/auth/v1/verify", FakeAnswer::json(200, kSessionAnswer));
    EXPECT_EQ(runTask(client().verifyCode("ann@example.com", "123456")),
              (SupabaseSession{"access-1", "refresh-1", start.addSecs(120), q("ann@example.com")}));

    struct Case {
        const char* body;
        qint64 lifetime;
        std::optional<QString> email;
    };
    // A lifetime may be a number or text holding one, so "120" gives 120. A boolean, a word, "inf"
    // or a missing field gives 3600 instead of an error. An email that is not text, such as 7, is
    // dropped and the session is still accepted.
    const Case cases[] = {
        {R"({"access_token":"a","refresh_token":"r","expires_in":"120"})", 120, std::nullopt},
        {R"({"access_token":"a","refresh_token":"r","expires_in":true})", 3600, std::nullopt},
        {R"({"access_token":"a","refresh_token":"r","expires_in":"soon"})", 3600, std::nullopt},
        {R"({"access_token":"a","refresh_token":"r"})", 3600, std::nullopt},
        {R"({"access_token":"a","refresh_token":"r","expires_in":"inf"})", 3600, std::nullopt},
        {R"({"access_token":"a","refresh_token":"r","user":{"email":7}})", 3600, std::nullopt},
        {R"({"access_token":"a","refresh_token":"r","user":{"email":"b@example.com"}})", 3600,
         q("b@example.com")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto session = decodeSession(c.body);
        EXPECT_EQ(session.expiresAt, start.addSecs(c.lifetime));
        EXPECT_EQ(session.email, c.email);
    }
    // Absurd lifetimes stay within the range of dates.
    EXPECT_TRUE(decodeSession(R"({"access_token":"a","refresh_token":"r","expires_in":1e300})")
                    .expiresAt.isValid());
}

TEST_F(SupabaseAuthClientTest, AnswersWithoutASessionAreUnexpected) {
    // The HTTP status stays 200 in the error, since the request itself succeeded and just the
    // answer was unusable.
    const auto unexpected =
        SupabaseAuthError::server(200, "Sign-in returned an unexpected answer. Try again.");
    // Both tokens are required and must be text. A missing one, a number, an array at the top
    // level and a body that is no JSON end in the same error, so no parsing error reaches the
    // caller.
    for (const char* body : {R"({"access_token":"a"})", R"({"access_token":"a","refresh_token":1})",
                             "[]", "not json", ""}) {
        SCOPED_TRACE(body);
        server.answer("POST", "/sb/auth/v1/token", FakeAnswer::json(200, body));
        EXPECT_EQ(failureOf(client().refresh("r")), unexpected);
    }
}

// Pins the order of the checks. Status 429 wins over any code in the body, and so does 403; after
// that error_code is consulted, and error counts only when error_code is not text.
TEST_F(SupabaseAuthClientTest, MapsRefusalsToTheirFailures) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        // The text of the Retry-After header, or nullopt when the answer had none.
        std::optional<QString> retryAfter;
        SupabaseAuthError expected;
    };
    // A wait comes from the header if that reads as a whole number, otherwise from the first word
    // of the message that does. In "wait +42. 7s -3 later" the words "+42." and "7s" fail, which
    // leaves -3, and the header " 5" is passed over because of its space. A number beyond 64 bits
    // counts as no wait.
    const Case cases[] = {
        {"header wait", 429, "{}", q("30"), SupabaseAuthError::rateLimited(30)},
        {"message wait", 429, R"({"msg":"Try again after 42 seconds."})", std::nullopt,
         SupabaseAuthError::rateLimited(42)},
        {"unreadable header", 429, R"({"msg":"after 42 seconds"})", q("42."),
         SupabaseAuthError::rateLimited(42)},
        {"signed words", 429, R"({"message":"wait +42. 7s -3 later"})", q(" 5"),
         SupabaseAuthError::rateLimited(-3)},
        {"beyond 64 bits", 429, R"({"msg":"99999999999999999999"})", std::nullopt,
         SupabaseAuthError::rateLimited(std::nullopt)},
        {"no wait", 429, "", std::nullopt, SupabaseAuthError::rateLimited(std::nullopt)},
        {"limit before address", 429, R"({"error_code":"email_address_invalid"})", std::nullopt,
         SupabaseAuthError::rateLimited(std::nullopt)},
        {"limit code", 400, R"({"error_code":"over_email_send_rate_limit"})", std::nullopt,
         SupabaseAuthError::rateLimited(std::nullopt)},
        {"403 before address", 403, R"({"error_code":"email_address_invalid"})", std::nullopt,
         SupabaseAuthError::codeRejected()},
        {"expired", 400, R"({"error":"otp_expired"})", std::nullopt,
         SupabaseAuthError::codeRejected()},
        {"error_code decides", 400, R"({"error_code":"validation_failed","error":"otp_expired"})",
         std::nullopt, SupabaseAuthError::invalidEmail()},
        {"error when error_code is no text", 400, R"({"error_code":5,"error":"bad_code_verifier"})",
         std::nullopt, SupabaseAuthError::oauthFailed("Try again.")},
        {"flow state", 404, R"({"error_code":"flow_state_expired"})", std::nullopt,
         SupabaseAuthError::oauthFailed("Try again.")},
        {"server", 500, "", std::nullopt,
         SupabaseAuthError::server(500, "Sign-in failed (500). Try again shortly.")},
        {"not http", 0, "", std::nullopt,
         SupabaseAuthError::server(0, "Sign-in failed (0). Try again shortly.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SupabaseAuthError::from(c.status, c.body, c.retryAfter), c.expected);
    }
    // The detail handed to oauthFailed is appended to a fixed opening sentence, so it has to be a
    // complete sentence itself.
    EXPECT_EQ(QString(SupabaseAuthError::oauthFailed("Denied.").message()),
              "Google sign-in didn't finish. Denied.");
    EXPECT_EQ(SupabaseAuthError::invalidEmail().message(),
              "Enter a full email address, like name@example.com.");
}

// The table above calls the mapping directly; this shows that the client really passes status,
// body and header on to it.
TEST_F(SupabaseAuthClientTest, RefusalsOnTheWireCarryTheirWait) {
    // The message holds no number, so a wait of 30 can have come from the header alone.
    FakeAnswer limited = FakeAnswer::json(429, R"({"msg":"later"})");
    limited.headers.set("Retry-After", "30");
    server.answer("POST", "/sb/auth/v1/otp", limited);
    // Spelled out because sendCode yields no session, while failureOf accepts session tasks.
    try {
        runTask(client().sendCode("ann@example.com"));
        ADD_FAILURE() << "sent";
    } catch (const SupabaseAuthError& error) {
        EXPECT_EQ(error, SupabaseAuthError::rateLimited(30));
    }
    server.answer("POST", "/sb/auth/v1/verify", FakeAnswer::text(500, ""));
    EXPECT_EQ(failureOf(client().verifyCode("ann@example.com", "123456")),
              SupabaseAuthError::server(500, "Sign-in failed (500). Try again shortly."));
}

TEST_F(SupabaseAuthClientTest, TransportFailuresAndCancellations) {
    // Takes the address of a server that is destroyed at the end of the block, which leaves a
    // well-formed address where nothing listens any more.
    QUrl gone;
    {
        test::FakeHttpServer closed;
        gone = closed.url("/sb");
    }
    const SupabaseAuthClient offline(gone, "key", QUrl("https://api.example.test/auth/google"));
    EXPECT_EQ(failureOf(offline.refresh("r")),
              SupabaseAuthError::network(
                  "Vantora couldn't reach its sign-in service. Check your connection."));
    // Settings pass the transport failure on as it came.
    EXPECT_THROW(runTask(offline.settings()), NetworkError);

    CancellationToken token;
    // Cancelled before the call begins. The caller must see CancelledError and not a sign-in
    // error, so that giving up is not shown as a failure.
    token.cancel();
    EXPECT_THROW(runTask(client().verifyCode("ann@example.com", "123456", token)), CancelledError);
}

// Settings never fail on a strange answer: whatever cannot be read as a list of providers gives an
// empty set.
TEST_F(SupabaseAuthClientTest, SettingsListTheProvidersTurnedOn) {
    struct Case {
        FakeAnswer answer;
        QSet<QString> providers;
    };
    // A provider counts when its value is the JSON literal true, so the text "true" and the number
    // 1 are left out. The status must be exactly 200: 201 with a perfectly good body still gives
    // nothing.
    const Case cases[] = {
        {FakeAnswer::json(200, R"({"external":{"google":true,"apple":false,"email":true,)"
                               R"("github":"true","phone":1}})"),
         {"google", "email"}},
        {FakeAnswer::json(404, R"({"external":{"google":true}})"), {}},
        {FakeAnswer::json(201, R"({"external":{"google":true}})"), {}},
        {FakeAnswer::json(200, R"({"external":["google"]})"), {}},
        {FakeAnswer::json(200, R"({"disable_signup":false})"), {}},
        {FakeAnswer::text(200, "<html>"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.body.toStdString());
        server.clearLog();
        server.answer("GET", "/sb/auth/v1/settings", c.answer);
        EXPECT_EQ(runTask(client().settings()), c.providers);
        ASSERT_EQ(server.requests().size(), 1);
        const auto request = server.requests().first();
        EXPECT_EQ(request.headers.value("apikey"), "key-123");
        // A GET has no body to describe, unlike the posts above.
        EXPECT_FALSE(request.headers.contains("Content-Type"));
        EXPECT_FALSE(request.headers.contains("Authorization"));
    }
}

// A refusal stops requests before they reach the network. Settings then come back empty, while
// calls that sign in throw a network error carrying the reason word for word.
TEST_F(SupabaseAuthClientTest, ARefusedAddressSendsNothingAndSaysWhy) {
    const QString why = QStringLiteral("The address in VantoraSupabaseURL was refused.");
    SupabaseAuthClient refused = client();
    EXPECT_EQ(refused.whyNothingIsSent(), std::nullopt);
    refused.setRefusal(why);
    // Both answers would succeed if asked for, so the empty set and the errors below can be due to
    // the refusal alone.
    server.answer("GET", "/sb/auth/v1/settings",
                  FakeAnswer::json(200, R"({"external":{"google":true}})"));
    server.answer("POST", "/sb/auth/v1/otp", FakeAnswer::json(200, "{}"));
    EXPECT_EQ(refused.whyNothingIsSent(), why);
    EXPECT_EQ(runTask(refused.settings()), QSet<QString>());
    try {
        runTask(refused.sendCode("ann@example.com"));
        ADD_FAILURE() << "a refused address sent a code";
    } catch (const SupabaseAuthError& error) {
        EXPECT_EQ(error, SupabaseAuthError::network(why));
    }
    EXPECT_EQ(failureOf(refused.refresh("r")), SupabaseAuthError::network(why));
    // Checked after all three calls, so it covers settings, sendCode and refresh together.
    EXPECT_TRUE(server.requests().isEmpty());

    // The application's client carries the refusal of either address a sign-in needs.
    struct Case {
        const char* variable;
        const char* address;
        bool refusedHere;
    };
    const Case cases[] = {
        {"VantoraSupabaseURL", "http://192.0.2.1", true},
        {"VantoraSupabaseURL", "ftp://auth.example.test", true},
        {"VantoraSupabaseURL", "garbage", true},
        {"VantoraAPIBaseURL", "http://192.0.2.1", true},
        {"VantoraSupabaseURL", "https://auth.example.test", false},
        {"VantoraSupabaseURL", "http://127.0.0.1:54321", false},
        {"VantoraAPIBaseURL", "http://localhost:8080", false},
    };
    qputenv("VantoraSupabasePublishableKey", "pk-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.address);
        qputenv(c.variable, c.address);
        const auto made = makeAuthClient();
        // The client has read the variable by now. Unsetting it before the checks keeps a failed
        // assertion from leaving it set for later tests.
        qunsetenv(c.variable);
        if (c.refusedHere) {
            ASSERT_TRUE(made.refusal());
            // The reason has to name both the variable and its value, so that whoever set it can
            // find the mistake.
            EXPECT_TRUE(made.refusal()->contains(QString::fromLatin1(c.variable)));
            EXPECT_TRUE(made.refusal()->contains(QString::fromLatin1(c.address)));
        } else {
            EXPECT_EQ(made.refusal(), std::nullopt);
        }
        EXPECT_EQ(made.whyNothingIsSent(), made.refusal());
    }
    qunsetenv("VantoraSupabasePublishableKey");
}

TEST_F(SupabaseAuthClientTest, GoogleStartsAtTheAccountServiceWithOnlyTheChallenge) {
    // The query is replaced, not extended: stale=1 from the fixture's address is gone.
    EXPECT_EQ(client().googleURL("abc-_"),
              QUrl("https://api.example.test/auth/google?code_challenge=abc-_"));

    qputenv("VantoraAPIBaseURL", "https://api.example.test/base/");
    qputenv("VantoraSupabaseURL", "https://auth.example.test");
    qputenv("VantoraSupabasePublishableKey", "pk-1");
    // The environment is read while the client is made, so the variables can be unset before its
    // values are checked.
    const auto configured = makeAuthClient();
    qunsetenv("VantoraAPIBaseURL");
    qunsetenv("VantoraSupabaseURL");
    qunsetenv("VantoraSupabasePublishableKey");
    // The base address ends in a slash and has a path of its own; joining must keep "/base" and
    // must not double the slash.
    EXPECT_EQ(configured.googleStartURL(), QUrl("https://api.example.test/base/auth/google"));
    EXPECT_EQ(configured.baseURL(), QUrl("https://auth.example.test"));
    EXPECT_EQ(configured.publishableKey(), "pk-1");
    EXPECT_EQ(makeAuthClient().publishableKey(), "");
}

TEST(PkceTest, VerifiersAreFreshAndChallengesAreBase64UrlDigests) {
    // The unreserved characters that PKCE permits: 26 + 26 letters, 10 digits and 4 signs make the
    // 66 expected below.
    const QString allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    QSet<QChar> seen;
    QSet<QString> verifiers;
    for (int i = 0; i < 50; ++i) {
        const QString verifier = Pkce::makeCodeVerifier();
        ASSERT_EQ(verifier.size(), 64);
        for (QChar c : verifier) {
            ASSERT_TRUE(allowed.contains(c)) << int(c.unicode());
            seen.insert(c);
        }
        verifiers.insert(verifier);
        const QString challenge = Pkce::makeCodeChallenge(verifier);
        // A SHA-256 digest has 256 bits and base64 carries 6 per character, so 43 characters are
        // needed once the padding is left off.
        EXPECT_EQ(challenge.size(), 43);
        EXPECT_FALSE(challenge.contains('=') || challenge.contains('+') || challenge.contains('/'));
    }
    // A generator that started from the same state on every call would repeat itself and fail
    // here.
    EXPECT_EQ(verifiers.size(), 50);
    // 3,200 draws miss one of 66 characters with a chance below 1e-19.
    EXPECT_EQ(seen.size(), 66);
    // The worked example of the PKCE standard.
    EXPECT_EQ(Pkce::makeCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(PkceTest, ReadsTheCodeAndNeverTheLinksReason) {
    struct Case {
        const char* url;
        // Empty when the link must be rejected; the loop below uses this to decide which outcome
        // is right.
        QString code;
        QString detail;
    };
    // The first code in the query decides, even when it is empty: "code=&code=second" is rejected,
    // not read as "second". Percent escapes are decoded, so "abc%2F1" gives "abc/1". A code in the
    // fragment is ignored.
    const Case cases[] = {
        {"vantora://auth?code=abc%2F1&state=x", "abc/1", {}},
        {"vantora://auth?state=x&code=first&code=second", "first", {}},
        {"vantora://auth?code=&code=second", {}, "Try again."},
        // Whatever reason a link gives, only the program's own sentence is shown.
        {"vantora://auth?code&x#error_description=Denied%20by%20you", {}, "Try again."},
        {"vantora://auth?error_description=Your+account+is+locked.+Call+0800#error=x",
         {},
         "Try again."},
        {"vantora://auth#code=abc", {}, "Try again."},
        {"vantora://auth?error_description", {}, "Try again."},
        {"vantora://auth?error_description=", {}, "Try again."},
        {"vantora://auth", {}, "Try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        try {
            EXPECT_EQ(Pkce::authCodeFromCallback(QUrl(c.url)), c.code);
            // Catches a link that was accepted although the table expects a rejection; the check
            // in the handler covers the reverse.
            EXPECT_FALSE(c.code.isEmpty());
        } catch (const SupabaseAuthError& error) {
            EXPECT_TRUE(c.code.isEmpty());
            EXPECT_EQ(error, SupabaseAuthError::oauthFailed(c.detail));
        }
    }
}

} // namespace
} // namespace vantora
