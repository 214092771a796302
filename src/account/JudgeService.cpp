/*
 * Sends question sets to the classifier over one or more HTTP sessions and turns the answers about
 * a search into a Judgment. A call waits for a permit, takes a lane, sends, and adds to the counts
 * once it has succeeded; judge builds on ask and then checks the answers it needs. Lane loads and
 * counts are plain integers without a lock, so calls must stay on one thread. Running calls hold
 * pointers into the lane list, so the list must not change after construction.
 */
#include "account/JudgeService.h"

#include <algorithm>

#include "account/ClassifierQuestions.h"
#include "account/ZandroError.h"
#include "platform/HttpClient.h"
#include "platform/ScopeExit.h"

namespace vantora {

namespace {

std::shared_ptr<HttpClient> makeSession() {
    auto session = std::make_shared<HttpClient>();
    session->setDefaultTimeout(JudgeService::sessionTimeoutSeconds);
    return session;
}

} // namespace

JudgeService::JudgeService(JudgeAuth auth, QString model, int concurrency)
    : m_name(QStringLiteral("kelo:") + model)
    , m_semaphore(std::max(concurrency, 1)) {
    const int permits = std::max(concurrency, 1);
    // Rounds up so that leftover permits get a lane too: 6 permits give (6 + 5) / 6 = 1 lane, 7
    // give 12 / 6 = 2.
    const int lanes = (permits + callsPerSession - 1) / callsPerSession;
    m_lanes.reserve(size_t(lanes));
    for (int i = 0; i < lanes; ++i) {
        m_lanes.push_back(Lane{ZandroClient(auth, model, makeSession(), ZandroClient::defaultSleep)});
    }
}

JudgeService::~JudgeService() = default;

QCoro::Task<NolvexResponse> JudgeService::ask(JSONValue state, JSONValue::Object questions,
                                              CancellationToken cancel) {
    co_await m_semaphore.wait();
    // The least busy lane; with the permits bounded, none ever carries more than its share.
    Lane* lane = &*std::min_element(m_lanes.begin(), m_lanes.end(),
                                    [](const Lane& a, const Lane& b) { return a.calls < b.calls; });
    // Counted before the send suspends, so a call that starts meanwhile sees this lane as busier.
    lane->calls += 1;
    // The permit goes back on every way out, failures and cancellations included.
    const auto release = ScopeExit([this, lane] {
        lane->calls -= 1;
        m_semaphore.signal();
    });
    // Named before the wait: a temporary inside an awaited expression is unsafe here.
    auto sending =
        lane->client.send(std::move(state), std::move(questions), attemptsPerCall, cancel);
    NolvexResponse response = co_await std::move(sending);
    // Reached only when the send did not throw. A reply without a token count still counts as a
    // request.
    if (response.usage && response.usage->inputTokens) {
        m_tokens += *response.usage->inputTokens;
    }
    m_requests += 1;
    co_return response;
}

QCoro::Task<Judgment> JudgeService::judge(JSONValue state, CancellationToken cancel) {
    // Must be read before the state is moved into the call below.
    const bool withTopResults = hasTopResults(state);
    const NolvexResponse response =
        co_await ask(std::move(state), keywordQuestions(withTopResults), std::move(cancel));

    const ZandroAnswer* intent = response.answer(QStringLiteral("intent"));
    const ZandroAnswer* realism = response.answer(QStringLiteral("realism"));
    const ZandroAnswer* kind = response.answer(QStringLiteral("kind"));
    // An answer that is there but lacks the needed value, such as realism without a score, is
    // treated as missing.
    if (!intent || !intent->noul || !realism || !realism->score || !kind || !kind->choice) {
        throw ZandroError::invalidResponse(
            QStringLiteral("missing intent, realism or kind answer"));
    }
    Judgment judgment;
    judgment.intent = *intent->noul;
    // Store fit is optional: without its answer the judgment goes on and the field stays as it
    // was.
    if (withTopResults) {
        if (const ZandroAnswer* serpFit = response.answer(QStringLiteral("serp_fit"))) {
            judgment.serpFit = serpFit->noul;
        }
    }
    judgment.realism = *realism->score;
    judgment.realismProbabilities = realism->probabilities.value_or(QMap<QString, double>());
    judgment.realismConfidence = realism->confidence.value_or(0.0);
    judgment.kind = *kind->choice;
    judgment.kindProbabilities = kind->probabilities.value_or(QMap<QString, double>());
    judgment.kindConfidence = kind->confidence.value_or(0.0);
    judgment.judge = m_name;
    if (response.usage) {
        judgment.inputTokens = response.usage->inputTokens;
    }
    co_return judgment;
}

} // namespace vantora
