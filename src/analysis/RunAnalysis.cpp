/*
 * Runs one analysis by moving its arguments into a pipeline and awaiting three stages in turn, the
 * last of which yields the results.
 */
#include "analysis/RunAnalysis.h"

#include "analysis/AnalysisPipeline.h"

namespace vantora {

// Arguments are taken by value so that the coroutine frame owns them; references could dangle once
// the caller moves on.
QCoro::Task<AnalysisResults> runAnalysis(QString appId, AnalysisOptions options,
                                         QList<Candidate> userTerms, QSet<QString> excludedTerms,
                                         std::shared_ptr<AppStoreClient> client,
                                         std::shared_ptr<JudgeService> judge,
                                         RunReporter reporter, CancellationToken token) {
    // The pipeline lives on this frame, so every stage it awaits finds it alive.
    AnalysisPipeline pipeline(std::move(appId), std::move(options), std::move(userTerms),
                              std::move(excludedTerms), std::move(client), std::move(judge),
                              std::move(reporter), std::move(token));
    // Each stage finishes before the next is created, as all three work on the same pipeline. An
    // exception from one skips the rest and reaches the caller.
    auto judging = pipeline.judgeCandidates();
    co_await std::move(judging);
    auto shortlisting = pipeline.shortlistCandidates();
    co_await std::move(shortlisting);
    auto finishing = pipeline.finish();
    AnalysisResults results = co_await std::move(finishing);
    co_return results;
}

} // namespace vantora
