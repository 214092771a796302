/*
 * Turns the shortlist into the final results. If top results were fetched, the shortlisted
 * searches are judged a second time against them; a mining run is then cut to the wanted count,
 * and the rest is weighed with the weights from the options. The statistics come last, because
 * they take in the failures of the second judging and the results copy m_meta.
 */
#include "analysis/AnalysisPipeline.h"

#include "account/JudgeService.h"
#include "analysis/RunRecords.h"
#include "analysis/RunStatus.h"
#include "appstore/AppStoreClient.h"
#include "model/RateLimiter.h"
#include "plan/KeywordScoring.h"
#include "platform/Clock.h"

namespace vantora {

QCoro::Task<AnalysisResults> AnalysisPipeline::finish() {
    if (m_topResults) {
        co_await judgeShortlistAgain();
    }
    // Without mining the shortlist is kept whole, whatever the count.
    if (m_options.mine && m_shortlist.size() > m_options.count) {
        trimToCount();
    }
    const Weights& weights = m_options.weights;
    applyWeights(m_shortlist, m_listing, weights.intent, weights.serpFit, weights.realism);
    writeStatistics();

    AnalysisResults results;
    results.listing = m_listing;
    results.weights = weights;
    results.keywords = m_shortlist;
    results.judge = m_judge->name();
    results.generatedAt = Clock::current().now();
    results.minScore = m_options.minScore;
    results.meta = JSONValue(m_meta);
    co_return results;
}

QCoro::Task<void> AnalysisPipeline::judgeShortlistAgain() {
    // A stop during this stage costs only the judgings it cuts short: they fail like any other
    // and the run still returns what it has.
    auto judging =
        judgeAll(keywordCandidates(m_shortlist), *m_topResults, RunStatus::finalJudgement());
    const Outcomes outcomes = co_await std::move(judging);
    // Outcomes are matched to searches by index, so m_shortlist must keep its order from the call
    // above until this loop ends.
    for (qsizetype i = 0; i < std::min(m_shortlist.size(), outcomes.size()); ++i) {
        ScoredKeyword& keyword = m_shortlist[i];
        if (outcomes[i].isSuccess()) {
            keyword.judgment = outcomes[i].value();
            keyword.serp = m_topResults->value(keyword.candidate.text);
        } else {
            // The search stays with its earlier judgement; its top results are cleared, since that
            // judgement was not made from these.
            m_failures.append(failureRecord(keyword.candidate.text, outcomes[i].error()));
            keyword.serp.clear();
        }
    }
    const Weights& weights = m_options.weights;
    applyWeights(m_shortlist, m_listing, weights.intent, weights.serpFit, weights.realism);
}

void AnalysisPipeline::trimToCount() {
    const QStringList userList = normalisedTexts(m_userCandidates);
    // The user's own searches all stay, even beyond the wanted count.
    QList<ScoredKeyword> kept =
        keepingTerms(m_shortlist, QSet<QString>(userList.cbegin(), userList.cend()));
    // With a count of 20 and 3 user searches, the first pass adds up to 17 others and the second
    // tops up with skipped ones; with 25 user searches neither adds any. The ids keep a search
    // from being taken twice.
    QSet<QUuid> ids;
    for (const ScoredKeyword& keyword : std::as_const(kept)) {
        ids.insert(keyword.id);
    }
    // Skipped placements only fill the places nothing better took.
    for (const bool placementMatters : {true, false}) {
        for (const ScoredKeyword& keyword : std::as_const(m_shortlist)) {
            if (kept.size() >= m_options.count || ids.contains(keyword.id) ||
                (placementMatters && isSkippedPlacement(keyword.placement))) {
                continue;
            }
            ids.insert(keyword.id);
            kept.append(keyword);
        }
    }
    m_shortlist = std::move(kept);
}

void AnalysisPipeline::writeStatistics() {
    // Read once, so that the token count and the cost worked out from it agree.
    const qint64 tokens = m_judge->tokens();
    m_meta.insert(QStringLiteral("throttled_events"), m_client->limiter().throttledEvents());
    m_meta.insert(QStringLiteral("failures"), JSONValue(m_failures));
    m_meta.insert(QStringLiteral("input_tokens"), tokens);
    m_meta.insert(QStringLiteral("estimated_cost_usd"), estimatedCostUsd(tokens));
    m_meta.insert(QStringLiteral("candidates_total"), m_candidates.size());
    m_meta.insert(QStringLiteral("requests"), m_judge->requests());
}

} // namespace vantora
