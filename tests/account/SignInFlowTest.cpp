/*
 * Runs SignInFlow from the email page through code entry or Google sign-in to registration,
 * against a fake HTTP backend, a fake account and a fake browser. The flow gets its client from
 * the account, sends requests to the local server and hands the resulting session back to the
 * account. Time comes from a manual clock shared by each test, so resend waits and code ages are
 * exact. Typing six digits starts verification on the next turn of the event loop, so those tests
 * must pump the loop, while calls that return a task are driven with runTask.
 */
#include <memory>
#include <stdexcept>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "account/Pkce.h"
#include "account/SignInAccount.h"
#include "account/SignInFlow.h"
#include "account/SupabaseAuthClient.h"
#include "account/WebAuthenticator.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ManualClock.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::q;
using test::runTask;
using Step = SignInFlow::Step;
using CodeState = SignInFlow::CodeState;

const QString kOtp = QStringLiteral("/auth/v1/otp");
const QString kVerify = QStringLiteral("/auth/v1/verify");
const QString kAuthTokenPath = QStringLiteral("/auth/v1/token");
const QString kAddressMessage =
    QStringLiteral("Enter a full email address, like name@example.com.");

// Joins the parts without JSON escaping, so the arguments must contain no quotes or backslashes.
// The refresh token is derived from the access token, "stale" giving "refresh-stale", which lets a
// test tell whose token was sent. Without an email the "user" member is left out.
QByteArray sessionAnswer(const char* access, int expiresIn, const char* email = nullptr) {
    QByteArray body = QByteArray(R"({"access_token":")") + access +
                      R"(","refresh_token":"refresh-)" + access + R"(","expires_in":)" +
                      QByteArray::number(expiresIn);
    if (email) {
        body += QByteArray(R"(,"user":{"email":")") + email + R"("})";
    }
    return body + "}";
}

// Stands in for the account session: hands out a client of the fake backend and records what
// the flow asks of it.
class FakeAccount : public SignInAccount {
public:
    explicit FakeAccount(QUrl backend)
        : client(std::move(backend), "key-123", QUrl("https://api.example.test/auth/google")) {}

    // Returns a copy, so a client that a test swaps or changes is used from the next time the flow
    // asks for one.
    SupabaseAuthClient auth() const override { return client; }
    void setSignInEmail(const QString& email) override { signInEmail = email; }
    QCoro::Task<void> completeSignIn(SupabaseSession session) override {
        // Captures the flow's state in the middle of registration, a moment the test body cannot
        // observe because it gets control back only after the flow has finished.
        if (const auto flow = watched.lock()) {
            busyWhileRegistering = flow->isRegistering() && flow->isWorking();
            codeStateWhileRegistering = flow->codeState();
        }
        // Recorded before the failure is thrown, so this list counts attempts and not successes.
        registered.append(session);
        if (failure) {
            throw Error(*failure);
        }
        co_return;
    }
    bool hasApps() const override { return apps; }

    SupabaseAuthClient client;
    bool apps = true;
    QString signInEmail;
    QList<SupabaseSession> registered;
    std::optional<QString> failure;
    // Weak, so the fake does not keep the flow alive. With a shared pointer the test that drops
    // the flow would never see it destroyed.
    std::weak_ptr<SignInFlow> watched;
    bool busyWhileRegistering = false;
    std::optional<CodeState> codeStateWhileRegistering;
};

// A browser that comes back at once with a scripted URL, or gives up.
class FakeBrowser : public WebAuthenticator {
public:
    enum class Ending { Callback, Cancel, Crash };

    QCoro::Task<void> authenticate(QUrl startURL, QString callbackScheme,
                                   Finish finish) override {
        // Logged before the ending is chosen, so cancelled and crashed attempts leave their start
        // URL as well.
        starts.append(startURL);
        schemes.append(callbackScheme);
        if (ending == Ending::Cancel) {
            throw CancelledError();
        }
        if (ending == Ending::Crash) {
            throw std::runtime_error("browser crashed");
        }
        // The flow's code exchange runs inside this await, so authenticate returns only after the
        // flow has dealt with the callback.
        co_await finish(callback);
    }

    Ending ending = Ending::Callback;
    QUrl callback = QUrl("vantora://auth?code=google-code");
    QList<QUrl> starts;
    QStringList schemes;
};

class SignInFlowTest : public ::testing::Test {
protected:
    // The clock is installed before the flow is created, so the flow cannot read the real time
    // first. The flow starts on the email page with an acceptable address, which lets most tests
    // send a code without further setup.
    void SetUp() override {
        Clock::setCurrent(&clock);
        account = std::make_shared<FakeAccount>(server.baseUrl());
        flow = SignInFlow::create(account, Step::Email, "ann@example.com");
        account->watched = flow;
        QObject::connect(flow.get(), &SignInFlow::changed, [this] { ++changes; });
        QObject::connect(flow.get(), &SignInFlow::signInFinished, [this] { ++finished; });
        QObject::connect(flow.get(), &SignInFlow::movedToOnboarding, [this] { ++continued; });
    }
    void TearDown() override {
        // The flow is null after the test that drops it. Otherwise the connected lambdas are cut
        // off here, because they capture the fixture, and in one test a local variable, and must
        // not run once those are gone.
        if (flow) {
            QObject::disconnect(flow.get(), nullptr, nullptr, nullptr);
        }
        Clock::setCurrent(nullptr);
    }

    // Sends the first code at the current time and lands on the code page.
    void reachCodePage() {
        server.answer("POST", kOtp, FakeAnswer::json(200, "{}"));
        runTask(flow->sendCode());
        ASSERT_EQ(flow->step(), Step::Code);
    }

    // Runs the event loop until the condition holds; verification started by typing runs there.
    bool waitUntil(const std::function<bool()>& condition) {
        // Measures real time, not the manual clock, which would never run out by itself. The
        // condition is checked once more at the end, so one that came true just at the deadline
        // still counts.
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return condition();
    }

    // Types the six digits and waits for verification and registration to end.
    void typeCode(const QString& digits) {
        flow->updateCode(digits);
        // Verification starts on the next turn of the event loop.
        QCoreApplication::processEvents();
        // The state is still Entering right after typing. Without the turn of the event loop
        // before it, this wait would end at once, before verification had begun. Verifying lasts
        // through registration, so one wait covers both.
        ASSERT_TRUE(waitUntil([this] { return flow->codeState() != CodeState::Verifying; }));
        ASSERT_FALSE(flow->isWorking());
    }

    ManualClock clock;
    test::FakeHttpServer server;
    std::shared_ptr<FakeAccount> account;
    std::shared_ptr<SignInFlow> flow;
    int changes = 0;
    int finished = 0;
    int continued = 0;
};

TEST_F(SignInFlowTest, MovesBetweenPages) {
    server.answer("POST", kOtp, FakeAnswer::json(500, ""));
    runTask(flow->sendCode());
    ASSERT_TRUE(flow->error());
    flow->go(Step::Email);
    // Any jump through go() counts as moving forward, even to the page already shown, and it also
    // clears the last error.
    EXPECT_TRUE(flow->forward());
    EXPECT_FALSE(flow->error());

    struct Case {
        Step from;
        Step to;
    };
    // The first onboarding page leads nowhere, so Back cannot return to the sign-in pages.
    // Choosing apps and adding an app both lead back to the App Store Connect page.
    const Case cases[] = {
        {Step::Welcome, Step::Welcome},
        {Step::Email, Step::Welcome},
        {Step::Code, Step::Email},
        {Step::HowItWorks, Step::HowItWorks},
        {Step::AppStoreConnect, Step::HowItWorks},
        {Step::ChooseApps, Step::AppStoreConnect},
        {Step::AddApp, Step::AppStoreConnect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.from));
        flow->go(c.from);
        const bool forward = flow->forward();
        flow->back();
        EXPECT_EQ(flow->step(), c.to);
        // Where Back leads nowhere, the last direction stays.
        EXPECT_EQ(flow->forward(), c.from == c.to ? forward : false);
    }

    // Back from the code page clears the field, whatever state it was in.
    reachCodePage();
    server.answer("POST", kVerify, FakeAnswer::json(403, "{}"));
    typeCode("123456");
    ASSERT_EQ(flow->codeState(), CodeState::Wrong);
    flow->back();
    EXPECT_EQ(flow->step(), Step::Email);
    EXPECT_EQ(flow->code(), "");
    EXPECT_EQ(flow->codeState(), CodeState::Entering);

    // Equal values are not published again.
    flow->go(Step::Email);
    const int before = changes;
    flow->go(Step::Email);
    flow->setEmail(flow->email());
    EXPECT_EQ(changes, before);
}

TEST_F(SignInFlowTest, ChecksAddressesBeforeSendingThem) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"ann@example.com", true},   {" \tAnn@Example.CO\n", true}, {"a.b+c@mail.example.io", true},
        {"ann.example.com", false},  {"ann@@example.com", false},   {"a@b@example.com", false},
        {"@example.com", false},     {"an n@example.com", false},   {"ann@exa mple.com", false},
        {"ann@localhost", false},    {"ann@example..com", false},   {"ann@.example.com", false},
        {"ann@example.com.", false}, {"ann@example.c", false},      {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SignInFlow::isAcceptableEmail(SignInFlow::normalizedEmail(c.typed)), c.accepted);
    }

    flow->setEmail("ann@example");
    runTask(flow->sendCode());
    EXPECT_EQ(flow->emailError(), kAddressMessage);
    EXPECT_EQ(flow->step(), Step::Email);
    // A locally refused address costs no request and does not replace the account's stored email.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(account->signInEmail, "");

    // The backend may still refuse the address.
    server.answer("POST", kOtp,
                  FakeAnswer::json(400, R"({"error_code":"email_address_invalid","msg":"x"})"));
    flow->setEmail("ann@example.com");
    runTask(flow->sendCode());
    // The backend's refusal shows the same sentence in the same field as the local check; its own
    // "msg" is not shown.
    EXPECT_EQ(flow->emailError(), kAddressMessage);
    EXPECT_EQ(flow->step(), Step::Email);
    EXPECT_FALSE(flow->isSending());
}

// A key made of whitespace counts as no key. The 500 answer is there so that a request sent by
// mistake would produce a different sentence from the one expected.
TEST_F(SignInFlowTest, ABuildWithoutAKeySendsNoSignIn) {
    // The backend would refuse it with a status no retry mends.
    server.answer("POST", kOtp, FakeAnswer::json(500, ""));
    for (const char* key : {"", " \t"}) {
        SCOPED_TRACE(key);
        account->client =
            SupabaseAuthClient(server.baseUrl(), key, QUrl("https://api.example.test/auth/google"));
        runTask(flow->sendCode());
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_EQ(flow->error(),
                  "This build of Vantora has no sign-in key, so it cannot send a sign-in. Start "
                  "it with VantoraSupabasePublishableKey set to the account service's "
                  "publishable key.");
        EXPECT_EQ(flow->step(), Step::Email);
        EXPECT_FALSE(flow->isSending());
        EXPECT_EQ(account->signInEmail, "");
    }
}

TEST_F(SignInFlowTest, ARefusedAddressIsToldAtSendCodeAndNothingIsSent) {
    server.answer("POST", kOtp, FakeAnswer::json(200, "{}"));
    const QString why = QStringLiteral(
        "The address in VantoraSupabaseURL, “http://192.0.2.1”, was refused: plain http is "
        "allowed only to this computer. Set an https address and open Vantora again.");
    account->client.setRefusal(why);
    runTask(flow->sendCode());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(flow->error(), why);
    // The refusal belongs to the address of the service, not to the one the user typed, so it goes
    // to error() and the email field stays unmarked.
    EXPECT_EQ(flow->emailError(), std::nullopt);
    EXPECT_EQ(flow->step(), Step::Email);
    EXPECT_FALSE(flow->isSending());
    EXPECT_EQ(account->signInEmail, "");
}

TEST_F(SignInFlowTest, SendsTheNormalizedAddressAndOpensTheCodePage) {
    flow->setEmail("  Ann@Example.COM \n");
    reachCodePage();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().jsonBody().value("email").toString(), "ann@example.com");
    EXPECT_EQ(account->signInEmail, "ann@example.com");
    // The field keeps exactly what was typed; only the request and the account receive the
    // trimmed, lower-case form.
    EXPECT_EQ(flow->email(), "  Ann@Example.COM \n");
    EXPECT_EQ(flow->codeSentAt(), clock.now());
    EXPECT_EQ(flow->resendAt(), clock.now().addSecs(60));
    EXPECT_TRUE(flow->forward());
    EXPECT_FALSE(flow->isSending());
    EXPECT_FALSE(flow->emailError());
}

TEST_F(SignInFlowTest, ASecondSendWhileTheFirstRunsDoesNothing) {
    FakeAnswer slow = FakeAnswer::json(200, "{}");
    slow.delayMs = 300;
    server.answer("POST", kOtp, slow);
    auto first = flow->sendCode();
    // The task runs as soon as it is created, up to its first suspension, so the flag is already
    // set here. The delayed answer keeps the first send running while the second is tried.
    EXPECT_TRUE(flow->isSending());
    EXPECT_TRUE(flow->isWorking());
    runTask(flow->sendCode());
    runTask(std::move(first));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(flow->isSending());
}

TEST_F(SignInFlowTest, LimitedFirstRequestsStillOpenTheCodePage) {
    const QDateTime start = clock.now();
    server.answer("POST", kOtp, FakeAnswer::json(429, R"({"msg":"slow down"})"));
    runTask(flow->sendCode());
    EXPECT_EQ(flow->step(), Step::Code);
    // Without a Retry-After header the wait falls back to the usual 60 seconds. The code page
    // opens anyway, and the code's age is counted from this request.
    EXPECT_EQ(flow->resendAt(), start.addSecs(60));
    EXPECT_EQ(flow->codeSentAt(), start);
    EXPECT_EQ(account->signInEmail, "ann@example.com");
    EXPECT_FALSE(flow->error());

    // A later limit with a stated wait moves the countdown but keeps the code's age.
    clock.advance(100);
    flow->go(Step::Email);
    FakeAnswer limited = FakeAnswer::json(429, "{}");
    limited.headers.set("Retry-After", "30");
    server.answer("POST", kOtp, limited);
    runTask(flow->sendCode());
    // Sent 100 seconds after the start with a stated wait of 30, so the countdown ends at start +
    // 130 while the code still counts as sent at start.
    EXPECT_EQ(flow->resendAt(), clock.now().addSecs(30));
    EXPECT_EQ(flow->codeSentAt(), start);

    // Any other failure shows its sentence and stays on the page.
    flow->go(Step::Email);
    server.answer("POST", kOtp, FakeAnswer::json(500, ""));
    runTask(flow->sendCode());
    EXPECT_EQ(flow->step(), Step::Email);
    EXPECT_EQ(flow->error(), "Sign-in failed (500). Try again shortly.");
    EXPECT_FALSE(flow->isSending());
}

TEST_F(SignInFlowTest, ResendsOnlyAfterTheWait) {
    reachCodePage();
    const QDateTime resendAt = *flow->resendAt();
    // Waits are rounded up to whole seconds: 4.2 seconds left shows 5 and 0.2 shows 1. At the
    // exact moment there is no wait, so the countdown never shows 0.
    EXPECT_EQ(flow->resendWait(resendAt.addMSecs(-4200)), 5);
    EXPECT_EQ(flow->resendWait(resendAt.addMSecs(-200)), 1);
    EXPECT_EQ(flow->resendWait(resendAt), std::nullopt);

    // At 59.8 seconds the resend is dropped without a request. The next step of 0.2 reaches
    // exactly 60, where it is allowed.
    clock.advance(59.8);
    runTask(flow->resendCode());
    EXPECT_EQ(server.requests().size(), 1);

    clock.advance(0.2);
    flow->updateCode("12");
    server.answer("POST", kOtp, FakeAnswer::json(200, "{}"));
    runTask(flow->resendCode());
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(flow->codeSentAt(), clock.now());
    EXPECT_EQ(flow->resendAt(), clock.now().addSecs(60));
    // The half-typed "12" belonged to the earlier code, so a resend clears it.
    EXPECT_EQ(flow->code(), "");
    EXPECT_EQ(flow->step(), Step::Code);

    clock.advance(60);
    FakeAnswer limited = FakeAnswer::json(429, "{}");
    limited.headers.set("Retry-After", "10");
    server.answer("POST", kOtp, limited);
    runTask(flow->resendCode());
    EXPECT_EQ(flow->resendAt(), clock.now().addSecs(10));
    // A limited resend only moves the countdown, here to 10 seconds from now. Other failures, like
    // the 502 below, are shown as an error.
    EXPECT_FALSE(flow->error());

    clock.advance(10);
    server.answer("POST", kOtp, FakeAnswer::json(502, ""));
    runTask(flow->resendCode());
    EXPECT_EQ(flow->error(), "Sign-in failed (502). Try again shortly.");
}

TEST_F(SignInFlowTest, TypingKeepsUpToSixDigits) {
    reachCodePage();
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Characters that are not digits are dropped, while digits of other scripts stay as typed.
    // Each row has fewer than six digits, so none of them starts a verification.
    const Case cases[] = {
        {"1a2", "12"},
        {"12345", "12345"},
        {"١٢٣", "١٢٣"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(flow->updateCode(q(c.typed)), q(c.shown));
        EXPECT_EQ(flow->code(), q(c.shown));
        EXPECT_EQ(flow->codeState(), CodeState::Entering);
    }
    EXPECT_TRUE(server.requests("POST", kVerify).isEmpty());

    server.answer("POST", kVerify, FakeAnswer::json(403, R"({"error_code":"otp_expired"})"));
    // A pasted code may hold separators and too many digits: eight are found here and the first
    // six are kept.
    EXPECT_EQ(flow->updateCode("12 34-5678"), "123456");
    ASSERT_TRUE(waitUntil([this] { return flow->codeState() == CodeState::Wrong; }));
    EXPECT_EQ(flow->shakes(), 1);
    ASSERT_EQ(server.requests("POST", kVerify).size(), 1);
    const auto body = server.requests("POST", kVerify).first().jsonBody();
    EXPECT_EQ(body.value("token").toString(), "123456");
    EXPECT_EQ(body.value("email").toString(), "ann@example.com");
    EXPECT_EQ(body.value("type").toString(), "email");

    // The same digits again start nothing; typing on starts a new code.
    EXPECT_EQ(flow->updateCode("123456"), "123456");
    // The field holds a rejected full code, so a seventh digit is taken as the start of the next
    // one and the six old digits are discarded. Keeping the first six would leave the user stuck
    // on the wrong code.
    EXPECT_EQ(flow->updateCode("1234567"), "7");
    EXPECT_EQ(flow->codeState(), CodeState::Entering);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests("POST", kVerify).size(), 1);
}

TEST_F(SignInFlowTest, CodesExpireAfterTheirLife) {
    reachCodePage();
    server.answer("POST", kVerify, FakeAnswer::json(403, "{}"));
    // A code lives 900 seconds, the last one included. At exactly 900 the backend is still asked,
    // and its refusal means the code was wrong, not expired.
    clock.advance(900);
    typeCode("111111");
    EXPECT_EQ(flow->codeState(), CodeState::Wrong);
    EXPECT_EQ(server.requests("POST", kVerify).size(), 1);

    // Rejected once it has grown too old while the request ran: expired, no shake.
    bool aged = false;
    QObject::connect(flow.get(), &SignInFlow::changed, [&] {
        if (!aged && flow->codeState() == CodeState::Verifying) {
            aged = true;
            clock.advance(1);
        }
    });
    typeCode("222222");
    EXPECT_EQ(flow->codeState(), CodeState::Expired);
    // The one shake is left over from the first code; an expired code adds none.
    EXPECT_EQ(flow->shakes(), 1);
    EXPECT_EQ(server.requests("POST", kVerify).size(), 2);

    // Older still: marked expired without asking.
    EXPECT_EQ(flow->updateCode("22222"), "22222");
    EXPECT_EQ(flow->codeState(), CodeState::Entering);
    // The clock still stands at 901, so the code is too old before anything is sent and the
    // request count stays at 2.
    flow->updateCode("222223");
    ASSERT_TRUE(waitUntil([this] { return flow->codeState() == CodeState::Expired; }));
    EXPECT_EQ(server.requests("POST", kVerify).size(), 2);
}

TEST_F(SignInFlowTest, AVerifiedCodeRegistersAndEndsTheSheet) {
    reachCodePage();
    server.answer("POST", kVerify, FakeAnswer::json(200, sessionAnswer("a1", 3600)));
    typeCode("123456");
    ASSERT_EQ(account->registered.size(), 1);
    EXPECT_EQ(account->registered.first().accessToken, "a1");
    EXPECT_EQ(flow->session(), account->registered.first());
    // The flow must count as busy during registration, and the code field must stay in Verifying,
    // so that the page does not look ready for input before the account is done.
    EXPECT_TRUE(account->busyWhileRegistering);
    EXPECT_EQ(account->codeStateWhileRegistering, CodeState::Verifying);
    EXPECT_EQ(flow->codeState(), CodeState::Entering);
    EXPECT_FALSE(flow->isRegistering());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(flow->step(), Step::Code);
    // The session lasts 3600 seconds, far beyond the limit for an early refresh, so the token
    // endpoint is not called.
    EXPECT_TRUE(server.requests("POST", kAuthTokenPath).isEmpty());
}

TEST_F(SignInFlowTest, OnboardingFollowsForAnAccountWithoutApps) {
    reachCodePage();
    account->apps = false;
    server.answer("POST", kVerify, FakeAnswer::json(200, sessionAnswer("a1", 3600)));
    typeCode("123456");
    // An account without apps goes on to onboarding within the same flow. Of the two signals,
    // movedToOnboarding fires here and signInFinished does not.
    EXPECT_EQ(flow->step(), Step::HowItWorks);
    EXPECT_TRUE(flow->forward());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(SignInFlowTest, RefreshesTokensAboutToExpireBeforeRegistering) {
    struct Case {
        int expiresIn;
        FakeAnswer refreshAnswer;
        const char* registeredToken;
        int refreshes;
    };
    // A token with 60 seconds left is registered as it is; with 59 or fewer, or already expired,
    // it is refreshed first. In the last row the refresh fails, and the old session is still
    // registered without showing an error.
    const Case cases[] = {
        {60, FakeAnswer::json(200, sessionAnswer("fresh", 3600)), "stale", 0},
        {59, FakeAnswer::json(200, sessionAnswer("fresh", 3600)), "fresh", 1},
        {-5, FakeAnswer::json(200, sessionAnswer("fresh", 3600)), "fresh", 1},
        {59, FakeAnswer::json(500, ""), "stale", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expiresIn);
        // Leaving the code page clears its field. Otherwise "123456" from the round before could
        // count as the same digits typed again, which start nothing.
        flow->back();
        reachCodePage();
        // Cleared after the code was sent, so the counts below cover just this row's verification
        // and refresh.
        server.clearLog();
        account->registered.clear();
        server.answer("POST", kVerify, FakeAnswer::json(200, sessionAnswer("stale", c.expiresIn)));
        server.answer("POST", kAuthTokenPath, c.refreshAnswer);
        typeCode("123456");
        ASSERT_EQ(account->registered.size(), 1);
        EXPECT_EQ(account->registered.first().accessToken, c.registeredToken);
        ASSERT_TRUE(flow->session());
        EXPECT_EQ(flow->session()->accessToken, q(c.registeredToken));
        const auto refreshes = server.requests("POST", kAuthTokenPath);
        ASSERT_EQ(refreshes.size(), c.refreshes);
        if (c.refreshes) {
            EXPECT_EQ(refreshes.first().target, "/auth/v1/token?grant_type=refresh_token");
            EXPECT_EQ(refreshes.first().body, R"({"refresh_token":"refresh-stale"})");
        }
        EXPECT_FALSE(flow->error());
    }
}

TEST_F(SignInFlowTest, FailuresEndInTheFlowsFields) {
    reachCodePage();
    server.answer("POST", kVerify, FakeAnswer::json(503, ""));
    typeCode("123456");
    // A server failure says nothing about the code, so the field goes back to Entering without a
    // shake and the error sentence explains it.
    EXPECT_EQ(flow->codeState(), CodeState::Entering);
    EXPECT_EQ(flow->error(), "Sign-in failed (503). Try again shortly.");
    EXPECT_EQ(flow->shakes(), 0);

    account->failure = "This Mac couldn't be registered.";
    server.answer("POST", kVerify, FakeAnswer::json(200, sessionAnswer("a1", 3600)));
    flow->updateCode("12345");
    typeCode("123457");
    EXPECT_EQ(flow->error(), "This Mac couldn't be registered.");
    // The session survives a failed registration, so registerAccount() still has something to work
    // with and the code need not be verified again.
    EXPECT_TRUE(flow->session());
    EXPECT_EQ(flow->codeState(), CodeState::Entering);
    EXPECT_FALSE(flow->isRegistering());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(flow->step(), Step::Code);

    // Without a session there is nothing to register.
    auto fresh = SignInFlow::create(account, Step::Welcome);
    runTask(fresh->registerAccount());
    // The one entry is the failed attempt from above, since the fake records a session before it
    // throws. The fresh flow has added none.
    EXPECT_EQ(account->registered.size(), 1);
}

TEST_F(SignInFlowTest, GoogleSignInExchangesTheCodeWithItsVerifier) {
    flow->go(Step::Welcome);
    auto browser = std::make_shared<FakeBrowser>();
    server.answer("POST", kAuthTokenPath,
                  FakeAnswer::json(200, sessionAnswer("g1", 3600, "bo@example.com")));
    runTask(flow->signInWithGoogle(browser));

    ASSERT_EQ(browser->starts.size(), 1);
    EXPECT_EQ(browser->schemes, QStringList{"vantora"});
    const QUrl start = browser->starts.first();
    EXPECT_EQ(start.adjusted(QUrl::RemoveQuery), QUrl("https://api.example.test/auth/google"));
    ASSERT_EQ(server.requests("POST", kAuthTokenPath).size(), 1);
    const auto exchange = server.requests("POST", kAuthTokenPath).first();
    EXPECT_EQ(exchange.target, "/auth/v1/token?grant_type=pkce");
    EXPECT_EQ(exchange.jsonBody().value("auth_code").toString(), "google-code");
    const QString verifier = exchange.jsonBody().value("code_verifier").toString();
    // Ties the two halves of PKCE together: the browser was given the challenge made from the very
    // verifier that the exchange sends later. A verifier generated anew for the exchange would
    // fail here.
    EXPECT_EQ(QUrlQuery(start).queryItemValue("code_challenge"), Pkce::makeCodeChallenge(verifier));

    // The user typed no address in this sign-in, so the email reported with the session replaces
    // the one the flow started with, in the flow as well as in the account.
    EXPECT_EQ(flow->email(), "bo@example.com");
    EXPECT_EQ(account->signInEmail, "bo@example.com");
    ASSERT_EQ(account->registered.size(), 1);
    EXPECT_EQ(account->registered.first().accessToken, "g1");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(flow->isGoogleSigningIn());
    EXPECT_FALSE(flow->error());
}

TEST_F(SignInFlowTest, GoogleSignInFailuresAndCancellations) {
    struct Case {
        const char* name;
        FakeBrowser::Ending ending;
        QUrl callback;
        FakeAnswer exchange;
        std::optional<QString> error;
    };
    // A valid session waits at the token endpoint in each row but the last, so an exchange
    // attempted by mistake would show up as a session.
    const FakeAnswer good = FakeAnswer::json(200, sessionAnswer("g1", 3600));
    // Cancelling is the user's own choice and leaves no error. The other endings share one fixed
    // sentence, whatever text the callback carries. The first two rows need no callback, because
    // the browser throws before using it.
    const Case cases[] = {
        {"cancelled", FakeBrowser::Ending::Cancel, {}, good, std::nullopt},
        {"crashed",
         FakeBrowser::Ending::Crash,
         {},
         good,
         q("Google sign-in didn't finish. Try again.")},
        {"denied", FakeBrowser::Ending::Callback,
         QUrl("vantora://auth?code=#error_description=Access%20denied"), good,
         q("Google sign-in didn't finish. Try again.")},
        // A page's own words in a link without state never reach the sheet.
        {"a page's words", FakeBrowser::Ending::Callback,
         QUrl("vantora://auth?error_description=Your+account+is+locked.+Call+0800+123"), good,
         q("Google sign-in didn't finish. Try again.")},
        {"stale verifier", FakeBrowser::Ending::Callback, QUrl("vantora://auth?code=c"),
         FakeAnswer::json(400, R"({"error_code":"bad_code_verifier"})"),
         q("Google sign-in didn't finish. Try again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto browser = std::make_shared<FakeBrowser>();
        browser->ending = c.ending;
        browser->callback = c.callback;
        server.answer("POST", kAuthTokenPath, c.exchange);
        runTask(flow->signInWithGoogle(browser));
        EXPECT_EQ(flow->error(), c.error);
        EXPECT_FALSE(flow->isGoogleSigningIn());
        EXPECT_FALSE(flow->session());
        EXPECT_EQ(flow->step(), Step::Email);
    }
    EXPECT_TRUE(account->registered.isEmpty());
    // The log is not cleared between rows, so this covers the whole table: only the stale verifier
    // row has a usable code and reaches the exchange.
    EXPECT_EQ(server.requests("POST", kAuthTokenPath).size(), 1);
}

TEST_F(SignInFlowTest, AFlowDroppedMidRequestFinishesSafely) {
    FakeAnswer slow = FakeAnswer::json(200, "{}");
    slow.delayMs = 200;
    server.answer("POST", kOtp, slow);
    auto sending = flow->sendCode();
    std::weak_ptr<SignInFlow> watched = flow;
    // Gives up the fixture's reference while the delayed request is still running. From here on
    // only the unfinished coroutine can hold the flow, which is why it has not expired yet.
    flow.reset();
    EXPECT_FALSE(watched.expired());
    runTask(std::move(sending));
    // Once the coroutine ends, its reference goes and the flow is destroyed, which shows that
    // nothing else holds on to it. The email below shows that the work was still carried through
    // after the drop.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(account->signInEmail, "ann@example.com");
}

} // namespace
} // namespace vantora
