/*
 * Puts questions about searches and apps to the classifier and fetches store suggestions, as
 * coroutines for a keyword analysis. The classifier calls build a state from the listing and their
 * subject, then wait on the judge service. Errors pass through the single questions and
 * judgeCandidate, while judgeSameKind leaves out the apps that failed and fetchSuggestions falls
 * back to an empty list. Scores go through finiteScore in judgeCandidate and judgeSameKind; the
 * two ask functions return answers as they came.
 */
#include "analysis/RunJudging.h"

#include "account/ClassifierQuestions.h"
#include "account/ClassifierStates.h"
#include "account/JudgeService.h"
#include "appstore/AppStoreClient.h"
#include "platform/FiniteScore.h"
#include "platform/ConcurrentMap.h"

namespace vantora {

QCoro::Task<Answers> askKeywordQuestions(QString text, std::shared_ptr<JudgeService> judge,
                                         Listing listing, JSONValue::Object questions,
                                         CancellationToken token) {
    // The candidate only carries the text and storefront into the state; the empty list passed
    // with it means these questions are asked without top results.
    const Candidate candidate{text,         listing.country, std::nullopt, std::nullopt,
                              std::nullopt, QString(),       {}};
    auto asking = judge->ask(keywordState(listing, candidate, {}), std::move(questions), token);
    const NolvexResponse response = co_await std::move(asking);
    co_return response.answers;
}

QCoro::Task<Answers> askAppQuestions(CompetitorApp app, std::shared_ptr<JudgeService> judge,
                                     Listing listing, JSONValue::Object questions,
                                     CancellationToken token) {
    auto asking = judge->ask(competitorState(listing, app), std::move(questions), token);
    const NolvexResponse response = co_await std::move(asking);
    co_return response.answers;
}

QCoro::Task<Judgment> judgeCandidate(Candidate candidate, std::shared_ptr<JudgeService> judge,
                                     Listing listing, TopResults topResults,
                                     CancellationToken token) {
    // A text with no entry gives an empty list, so the candidate is still judged.
    const QList<SerpEntry> top = topResults.value(candidate.text);
    auto judging = judge->judge(keywordState(listing, candidate, top), token);
    Judgment judgment = co_await std::move(judging);
    co_return finiteJudgment(std::move(judgment));
}

QCoro::Task<QHash<QString, double>> judgeSameKind(Listing listing, QList<CompetitorApp> apps,
                                                  std::shared_ptr<JudgeService> judge, int limit,
                                                  std::function<void(int, int)> progress,
                                                  CancellationToken token) {
    QHash<QString, double> kinds;
    if (apps.isEmpty()) {
        co_return kinds;
    }
    const JSONValue::Object questions = sameKindQuestion();
    // The lambda is no coroutine itself: it copies what it captured into the parameters of
    // askAppQuestions, so a waiting task does not depend on the lambda staying alive.
    const std::function ask = [judge, listing, questions, token](CompetitorApp app) {
        return askAppQuestions(std::move(app), judge, listing, questions, token);
    };
    auto asking = concurrentMap(apps, limit, std::move(progress), ask);
    const auto outcomes = co_await std::move(asking);
    // An outcome belongs to the app at the same position, so the order of both lists must match.
    for (qsizetype i = 0; i < std::min(apps.size(), outcomes.size()); ++i) {
        if (!outcomes[i].isSuccess()) {
            continue;
        }
        const auto answer = outcomes[i].value().constFind(QStringLiteral("same_kind"));
        // An answer without a value leaves its app out, which keeps "unknown" apart from a score
        // of 0.
        if (answer != outcomes[i].value().constEnd() && answer->noul) {
            kinds.insert(apps[i].appId(), finiteScore(*answer->noul));
        }
    }
    co_return kinds;
}

QCoro::Task<QStringList> fetchSuggestions(QString prompt, std::shared_ptr<AppStoreClient> client,
                                          QString country, CancellationToken token) {
    // The call and the wait are both inside the try, so a failure in either gives no suggestions.
    try {
        auto fetching = client->hints(std::move(prompt), std::move(country), std::nullopt, token);
        QStringList suggestions = co_await std::move(fetching);
        co_return suggestions;
    } catch (const std::exception&) {
        // A prompt the store cannot answer just has no suggestions; a cancelled run finds out
        // at its next check.
    }
    co_return QStringList();
}

Judgment finiteJudgment(Judgment judgment) {
    judgment.intent = finiteScore(judgment.intent);
    judgment.realism = finiteScore(judgment.realism);
    // An unset fit stays unset instead of becoming 0, which would read as a judged, worst fit.
    if (judgment.serpFit) {
        judgment.serpFit = finiteScore(*judgment.serpFit);
    }
    judgment.realismConfidence = finiteScore(judgment.realismConfidence);
    judgment.kindConfidence = finiteScore(judgment.kindConfidence);
    return judgment;
}

} // namespace vantora
