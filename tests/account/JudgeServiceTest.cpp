/*
 * Drives JudgeService against a local fake HTTP server and checks its judgments, token and request
 * counts, and permits. judge() sends the questions that fit a state and turns the answers into a
 * Judgment, while ask() sends the questions it is given and returns the decoded response. The
 * concurrency tests block the server's handlers in a CallGate until enough calls overlap. A call
 * answered with 200 is counted even if no judgment can be made from it, a call that ends in an
 * error status is not, and both give their permit back.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "account/ClassifierStates.h"
#include "account/JudgeService.h"
#include "account/ZandroError.h"
#include "platform/Async.h"
#include "platform/Clock.h"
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

// Holds each call at the fake until `wanted` calls are in flight together (or twenty seconds
// pass), so a test sees the calls overlap however slowly they arrive; `most` is the most that
// were ever in flight at once.
struct CallGate {
    std::mutex mutex;
    std::condition_variable arrived;
    int wanted = 0;
    int inFlight = 0;
    // Grows during a run and falls only when a test resets it, so it can serve as the wait
    // condition: once the target is reached, later calls pass straight through.
    int most = 0;

    // Blocks the calling thread, so the fake has to serve its calls on separate threads for them
    // to overlap. With wanted = 2 the first call sets most to 1 and waits; the second raises it to
    // 2 and wakes the first, and both leave. Waiting releases the mutex, which is what lets the
    // second call in.
    void pass() {
        std::unique_lock lock(mutex);
        most = std::max(most, ++inFlight);
        arrived.notify_all();
        // The time limit turns missing overlap into a failed check on most instead of a hanging
        // test. The lock is held again when the wait returns, so the decrement below is guarded
        // too.
        arrived.wait_for(lock, std::chrono::seconds(20), [this] { return most >= wanted; });
        --inFlight;
    }
};

const QByteArray fullAnswers = R"({
    "model": "kelo-latest",
    "answers": {
        "intent": {"type": "noul", "noul": 0.8},
        "realism": {"score": 2, "probabilities": {"2": 0.7, "3": 0.3}, "confidence": 0.6},
        "kind": {"choice": "generic_category", "probabilities": {"generic_category": 0.9},
                 "confidence": 0.9},
        "serp_fit": {"noul": 0.4}
    },
    "usage": {"input_tokens": 250, "output_tokens": 9}
})";

// The ids start at 100 and so differ from the listing's 42. No entry is dropped as the app itself,
// and the state holds as many top results as asked for, as long as that stays within the limit of
// eight.
JSONValue stateWith(int topResults) {
    const Listing listing{"42",     "us",         "Giftly",     "Wishlists", {"Lifestyle"},
                          "Lists.", "Plan gifts", "Giftly Inc", std::nullopt};
    QList<SerpEntry> top;
    for (int i = 0; i < topResults; ++i) {
        top.append({QString::number(100 + i), QStringLiteral("App %1").arg(i), "Shopping", 1});
    }
    return keywordState(listing, Candidate{"gift list", "us", {}, {}, {}, "A", {}}, top);
}

// The calls are all started before the first is awaited, because a QCoro task runs up to its first
// suspension as soon as it is created. Awaiting inside the loop would run them one after another.
// The service is passed by pointer and must outlive the task; callers ensure this by finishing it
// with runTask.
QCoro::Task<void> askMany(JudgeService* service, int count) {
    std::vector<QCoro::Task<NolvexResponse>> calls;
    for (int i = 0; i < count; ++i) {
        calls.push_back(service->ask(JSONValue::object({{QStringLiteral("n"), i}}), {}));
    }
    co_await awaitAll(std::move(calls));
}

class JudgeServiceTest : public ::testing::Test {
protected:
    QJsonObject sentQuestions() const {
        // Reads the latest call, so a test that makes several judgments sees the questions of the
        // last one. Without a call the object is empty.
        const auto calls = server.requests("POST", "/api/v1/nolvex");
        return calls.isEmpty() ? QJsonObject()
                               : calls.last().jsonBody().value("questions").toObject();
    }

    FakeHttpServer server;
};

TEST_F(JudgeServiceTest, TurnsTheAnswersIntoAJudgmentAndCountsTheCall) {
    server.answer("POST", "/api/v1/nolvex", FakeAnswer::json(200, fullAnswers));
    JudgeService service(test::judgeAuthFor(server), "kelo-latest", 12);

    const Judgment judgment = runTask(service.judge(stateWith(3)));

    Judgment expected;
    expected.intent = 0.8;
    expected.serpFit = 0.4;
    expected.realism = 2;
    expected.realismProbabilities = {{"2", 0.7}, {"3", 0.3}};
    expected.realismConfidence = 0.6;
    expected.kind = "generic_category";
    expected.kindProbabilities = {{"generic_category", 0.9}};
    expected.kindConfidence = 0.9;
    // The judge's name is a fixed prefix joined to the model name.
    expected.judge = "kelo:kelo-latest";
    expected.inputTokens = 250;
    EXPECT_EQ(judgment, expected);
    // Only input tokens are added up: the answer also reports 9 output tokens, and the total stays
    // at 250.
    EXPECT_EQ(service.tokens(), 250);
    EXPECT_EQ(service.requests(), 1);
    EXPECT_EQ(sentQuestions().keys(), QStringList({"intent", "kind", "realism", "serp_fit"}));
    EXPECT_EQ(server.requests()[0].jsonBody().value("model").toString(), "kelo-latest");
}

TEST_F(JudgeServiceTest, ReadsWhatTheAnswersHoldAndNothingMore) {
    struct Case {
        const char* name;
        int topResults;
        QByteArray body;
        std::optional<double> serpFit;
        Judgment expectedParts;
    };
    const QByteArray bareAnswers =
        R"({"answers":{"intent":{"noul":0.1},"realism":{"score":3},"kind":{"choice":"unrelated"},)"
        R"("serp_fit":{"noul":0.9}}})";
    const QByteArray noSerpFit =
        R"({"answers":{"intent":{"noul":0.1},"realism":{"score":1},"kind":{"choice":"x"}},)"
        R"("usage":{"output_tokens":3}})";
    // A store-fit answer counts only if the question was asked. The same body with a 0.9 answer
    // gives no value for a state without top results and 0.9 for a state with one. Missing
    // probabilities become empty maps and a missing confidence becomes 0.
    for (const Case& c : std::vector<Case>{
             {"top results, no store-fit answer", 2, noSerpFit, std::nullopt, {}},
             {"store-fit answer without top results", 0, bareAnswers, std::nullopt, {}},
             {"store-fit answer with top results", 1, bareAnswers, 0.9, {}},
         }) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        server.answer("POST", "/api/v1/nolvex", FakeAnswer::json(200, c.body));
        JudgeService service(test::judgeAuthFor(server), "kelo-2", 4);

        const Judgment judgment = runTask(service.judge(stateWith(c.topResults)));

        EXPECT_EQ(judgment.serpFit, c.serpFit);
        EXPECT_EQ(sentQuestions().contains("serp_fit"), c.topResults > 0);
        EXPECT_TRUE(judgment.realismProbabilities.isEmpty());
        EXPECT_EQ(judgment.realismConfidence, 0);
        EXPECT_TRUE(judgment.kindProbabilities.isEmpty());
        // One body has no usage and the other reports only output tokens. Both leave the input
        // count unset in the judgment and add 0 to the service's total.
        EXPECT_EQ(judgment.inputTokens, std::nullopt);
        // Neither body names a model, so this name must come from the one the service was created
        // with.
        EXPECT_EQ(judgment.judge, "kelo:kelo-2");
        EXPECT_EQ(service.tokens(), 0);
        EXPECT_EQ(service.requests(), 1);
    }
}

TEST_F(JudgeServiceTest, AnAnswerSetWithoutIntentRealismOrKindIsUnexpected) {
    // In turn: a null score, an intent answered with a score instead of a noul, a kind answered
    // with a noul instead of a choice, and no kind at all. An answer that is present but carries
    // the wrong field is treated like a missing one.
    const std::vector<QByteArray> bodies = {
        R"({"answers":{"intent":{"noul":1},"realism":{"score":null},"kind":{"choice":"x"}},
            "usage":{"input_tokens":40}})",
        R"({"answers":{"intent":{"score":1},"realism":{"score":1},"kind":{"choice":"x"}}})",
        R"({"answers":{"intent":{"noul":1},"realism":{"score":1},"kind":{"noul":1}}})",
        R"({"answers":{"intent":{"noul":1},"realism":{"score":1}}})",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        server.answer("POST", "/api/v1/nolvex", FakeAnswer::json(200, body));
        JudgeService service(test::judgeAuthFor(server), "kelo-latest", 1);
        try {
            runTask(service.judge(stateWith(0)));
            ADD_FAILURE() << "the judgment was made";
        } catch (const ZandroError& error) {
            EXPECT_EQ(error,
                      ZandroError::invalidResponse("missing intent, realism or kind answer"));
            EXPECT_EQ(error.message(), "The keyword classifier sent an unexpected answer: missing "
                                       "intent, realism or kind answer");
        }
        // The call itself succeeded, so it is counted.
        EXPECT_EQ(service.requests(), 1);
        // The service has a single permit, so one kept after the exception would show here as 0.
        EXPECT_EQ(service.freePermits(), 1);
    }
}

TEST_F(JudgeServiceTest, NeverHasMoreCallsInFlightThanPermits) {
    // Each call is held until as many calls as there are permits have arrived, so the permits
    // are seen all in use; a call beyond them would arrive while they are held.
    auto gate = std::make_shared<CallGate>();
    // The handler owns a share of the gate, so the gate lives as long as the server may still call
    // it.
    server.handle("POST", "/api/v1/nolvex", [gate](const test::ReceivedRequest&) {
        gate->pass();
        return FakeAnswer::json(200, R"({"answers":{},"usage":{"input_tokens":2}})");
    });
    // A concurrency of 0 is raised to one permit; with none at all, no call could ever start.
    for (const auto& [concurrency, permits] : {std::pair{2, 2}, std::pair{0, 1}}) {
        SCOPED_TRACE(concurrency);
        server.clearLog();
        {
            // The handlers use these fields from other threads, so they are changed under the
            // gate's mutex. They are set before the calls start, because a late change to wanted
            // would wake nobody.
            std::lock_guard lock(gate->mutex);
            gate->most = 0;
            gate->wanted = permits;
        }
        JudgeService service(test::judgeAuthFor(server), "kelo-latest", concurrency);
        EXPECT_EQ(service.freePermits(), permits);

        runTask(askMany(&service, 5));

        EXPECT_EQ(server.requests().size(), 5);
        {
            std::lock_guard lock(gate->mutex);
            EXPECT_EQ(gate->most, permits);
        }
        EXPECT_EQ(service.requests(), 5);
        // Five calls at 2 input tokens each make 10, so no count is lost when calls overlap.
        EXPECT_EQ(service.tokens(), 10);
        EXPECT_EQ(service.freePermits(), permits);
    }
}

TEST_F(JudgeServiceTest, TwelvePermitsPutTwelveCallsOnTheWireAtOnce) {
    // Each call is held at the fake until all twelve have arrived; calls queued inside the
    // network layer would never arrive, and the guard's wait would run out instead.
    auto gate = std::make_shared<CallGate>();
    gate->wanted = 12;
    server.handle("POST", "/api/v1/nolvex", [gate](const test::ReceivedRequest&) {
        gate->pass();
        return FakeAnswer::json(200, R"({"answers":{},"usage":{"input_tokens":1}})");
    });
    JudgeService service(test::judgeAuthFor(server), "kelo-latest", 12);

    runTask(askMany(&service, 12));

    std::lock_guard lock(gate->mutex);
    EXPECT_EQ(gate->most, 12);
    EXPECT_EQ(service.requests(), 12);
}

TEST_F(JudgeServiceTest, AFailedCallCountsNothingAndGivesItsPermitBack) {
    ManualClock clock;
    Clock::setCurrent(&clock);
    server.answer("POST", "/api/v1/nolvex",
                  FakeAnswer::json(503, R"({"usage":{"input_tokens":9}})"));
    JudgeService service(test::judgeAuthFor(server), "kelo-latest", 2);

    // The waits between attempts pass on the manual clock, so the retries cost no real time. The
    // usage in the 503 body must not reach the token count.
    EXPECT_THROW(test::runVirtual(clock, service.judge(stateWith(0))), ZandroError);

    EXPECT_EQ(server.requests("POST", "/api/v1/nolvex").size(), JudgeService::attemptsPerCall);
    EXPECT_EQ(service.tokens(), 0);
    EXPECT_EQ(service.requests(), 0);
    EXPECT_EQ(service.freePermits(), 2);
    // The clock is a local of this test, so it must be uninstalled before it is destroyed. The
    // checks above are EXPECTs, which carry on after a failure; a failed ASSERT would return early
    // and skip this line.
    Clock::setCurrent(nullptr);
}

} // namespace
} // namespace vantora
