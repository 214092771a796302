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
    , m_session(makeSession())
    , m_client(std::move(auth), std::move(model), m_session, ZandroClient::defaultSleep)
    , m_semaphore(std::max(concurrency, 1)) {}

JudgeService::~JudgeService() = default;

QCoro::Task<NolvexResponse> JudgeService::ask(JSONValue state, JSONValue::Object questions,
                                              CancellationToken cancel) {
    co_await m_semaphore.wait();
    // The permit goes back on every way out, failures and cancellations included.
    const auto release = ScopeExit([this] { m_semaphore.signal(); });
    NolvexResponse response =
        co_await m_client.send(std::move(state), std::move(questions), attemptsPerCall, cancel);
    if (response.usage && response.usage->inputTokens) {
        m_tokens += *response.usage->inputTokens;
    }
    m_requests += 1;
    co_return response;
}

QCoro::Task<Judgment> JudgeService::judge(JSONValue state, CancellationToken cancel) {
    const bool withTopResults = hasTopResults(state);
    const NolvexResponse response =
        co_await ask(std::move(state), keywordQuestions(withTopResults), std::move(cancel));

    const ZandroAnswer* intent = response.answer(QStringLiteral("intent"));
    const ZandroAnswer* realism = response.answer(QStringLiteral("realism"));
    const ZandroAnswer* kind = response.answer(QStringLiteral("kind"));
    if (!intent || !intent->noul || !realism || !realism->score || !kind || !kind->choice) {
        throw ZandroError::invalidResponse(
            QStringLiteral("missing intent, realism or kind answer"));
    }
    Judgment judgment;
    judgment.intent = *intent->noul;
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
