/*
 * Checks how an HttpClient looks host names up before it sends: when it asks, how long it
 * remembers a failure, and what ends a request still waiting for the answer. Each client gets the
 * resolver of FakeNames, so a test decides whether a question is answered, and reads from `asked`
 * how often one was put. The fixture makes a ManualClock current, so a remembered failure ages
 * when a test advances that clock. The look-up's own time-out still runs in real time, without the
 * manual clock moving.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/HostLookup.h"
#include "platform/HttpClient.h"
#include "platform/ManualClock.h"
#include "platform/NetworkError.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

using test::runTask;

// A name server the test speaks for: it hears every question and answers when told to, or
// never. No name it is asked about is ever looked up for real.
struct FakeNames {
    // The returned function keeps `this`, so the FakeNames must outlive the clients that use it.
    // With `answer` set, `done` runs inside the call, before the resolver returns; otherwise it
    // stays in `pending`.
    HostLookup::Resolver resolver() {
        return [this](const QString& host, QObject* context, std::function<void(bool)> done) {
            asked.append(host);
            pending.push_back({QPointer<QObject>(context), std::move(done)});
            if (answer) {
                answerAll(*answer);
            }
        };
    }

    void answerAll(bool found) {
        // The list is emptied before the callbacks run, because a callback that asks again appends
        // to `pending`, which would upset a loop over that same list.
        auto waiting = std::exchange(pending, {});
        for (auto& [context, done] : waiting) {
            // A context destroyed since it asked reads as null here, and its callback is dropped,
            // since it may refer to what is gone.
            if (context) {
                done(found);
            }
        }
    }

    // Answers every question at once when set; leaves them unanswered when not.
    std::optional<bool> answer;
    // Holds hosts in the order asked, repeats included, so its size tells a remembered failure
    // from a fresh question.
    QStringList asked;
    std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> pending;
};

class HostLookupTest : public ::testing::Test {
protected:
    HostLookupTest() { Clock::setCurrent(&clock); }
    // Unset before the member `clock` is destroyed, so no pointer to it stays behind for later
    // tests.
    ~HostLookupTest() override { Clock::setCurrent(nullptr); }

    // How a request to the address ends: "answered", "cancelled", or the network error's kind.
    static QString outcomeOf(HttpClient& client, const QUrl& url,
                             CancellationToken token = CancellationToken()) {
        // A time-out is a NetworkError too and comes out as "other network error", so the tests
        // can tell it from a look-up that failed. Other exceptions pass through to the test.
        try {
            runTask(client.get(url, {}, std::move(token)));
            return QStringLiteral("answered");
        } catch (const CancelledError&) {
            return QStringLiteral("cancelled");
        } catch (const NetworkError& error) {
            return error.kind() == NetworkError::Kind::HostNotFound
                       ? QStringLiteral("host not found")
                       : QStringLiteral("other network error");
        }
    }

    ManualClock clock;
    FakeNames names;
};

TEST_F(HostLookupTest, ANameThatDoesNotResolveFailsAtOnceAndItsFailureIsKeptAWhile) {
    names.answer = false;
    HttpClient client(names.resolver());
    const QUrl url(QStringLiteral("https://store.example/lookup?id=1"));

    try {
        runTask(client.get(url));
        FAIL() << "expected the name not to be found";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::HostNotFound);
        EXPECT_TRUE(error.message().contains(QStringLiteral("store.example"))) << error.what();
    }
    // The requests right after fail the same way without asking again.
    EXPECT_EQ(outcomeOf(client, url), QStringLiteral("host not found"));
    // QUrl puts a host in lower case, so this is the same name at another path: the failure is
    // kept for the host, not for the address.
    EXPECT_EQ(outcomeOf(client, QUrl(QStringLiteral("https://STORE.example/search"))),
              QStringLiteral("host not found"));
    EXPECT_EQ(names.asked, QStringList({"store.example"}));

    // Advancing by exactly the kept time is already enough: the next request asks again, which
    // makes the second entry in `asked`.
    clock.advance(HostLookup::failureKeptSeconds);
    EXPECT_EQ(outcomeOf(client, url), QStringLiteral("host not found"));
    EXPECT_EQ(names.asked, QStringList({"store.example", "store.example"}));
}

TEST_F(HostLookupTest, AnAddressIsNeverLookedUp) {
    // If the client did look something up, the request would fail, so the body "here" shows that
    // none was needed.
    names.answer = false;
    HttpClient client(names.resolver());
    test::FakeHttpServer server;
    client.allowPlainHttpToLoopbackFor(server.baseUrl());
    server.answer("GET", "/a", {200, {}, "here"});

    EXPECT_EQ(runTask(client.get(server.url("/a"))).body, "here");
    EXPECT_TRUE(names.asked.isEmpty());
}

TEST_F(HostLookupTest, ASilentLookupFailsItsRequestsWithinTheBoundAndIsAskedOnce) {
    HttpClient client(names.resolver());
    client.setLookupTimeout(0.05);
    // The transfer's own time-out is far away: only the look-up's bound can end these.
    client.setDefaultTimeout(3600);
    const QUrl url(QStringLiteral("https://silent.example/a"));

    // Requests that come while the look-up runs wait on that one look-up.
    auto outcomes = std::make_shared<QStringList>();
    for (int i = 0; i < 3; ++i) {
        // The lambda captures nothing and takes what it needs as parameters: the closure is gone
        // after this statement, while the coroutine keeps its parameters until it ends. The bare
        // client pointer holds because the test waits for the three outcomes below.
        fireAndForget([](HttpClient* http, QUrl target,
                         std::shared_ptr<QStringList> into) -> QCoro::Task<void> {
            try {
                auto sending = http->get(target);
                co_await std::move(sending);
                into->append(QStringLiteral("answered"));
            } catch (const NetworkError& error) {
                into->append(error.kind() == NetworkError::Kind::HostNotFound
                                 ? QStringLiteral("host not found")
                                 : QStringLiteral("other network error"));
            }
        }(&client, url, outcomes));
    }
    ASSERT_TRUE(test::waitUntil([&] { return outcomes->size() == 3; }));
    EXPECT_EQ(*outcomes, QStringList(3, QStringLiteral("host not found")));
    EXPECT_EQ(names.asked, QStringList({"silent.example"}));

    // The look-up given up on is not waited for again.
    EXPECT_EQ(outcomeOf(client, url), QStringLiteral("host not found"));
    // Running out of time is remembered like a failed answer. The manual clock has not moved, so
    // the fourth request fails from memory and the count stays at one.
    EXPECT_EQ(names.asked.size(), 1);
}

TEST_F(HostLookupTest, ARequestWaitingForItsLookupEndsCancelledWhenStoppedOrItsClientGoes) {
    for (const bool destroyClient : {false, true}) {
        SCOPED_TRACE(destroyClient ? "client destroyed" : "token cancelled");
        names.asked.clear();
        auto client = std::make_unique<HttpClient>(names.resolver());
        // Far beyond the test's length, as a look-up that ran out of time would end in a
        // NetworkError and not in the cancellation expected.
        client->setLookupTimeout(3600);
        CancellationToken token;
        auto task = client->get(QUrl(QStringLiteral("https://slow.example/a")), {}, token);
        // The timer fires once the event loop turns inside runTask, when the request is already
        // waiting for its name.
        QTimer::singleShot(0, [&] {
            if (destroyClient) {
                client.reset();
            } else {
                token.cancel();
            }
        });

        EXPECT_THROW(runTask(std::move(task)), CancelledError);
        EXPECT_EQ(names.asked, QStringList({"slow.example"}));
    }
}

} // namespace
} // namespace vantora
