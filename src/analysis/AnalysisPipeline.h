#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "analysis/AnalysisOptions.h"
#include "analysis/RunLists.h"
#include "analysis/RunReporter.h"
#include "model/AnalysisResults.h"
#include "model/Candidate.h"
#include "model/JSONValue.h"
#include "model/Listing.h"
#include "model/ScoredKeyword.h"
#include "platform/CancellationToken.h"
#include "platform/ConcurrentMap.h"

namespace vantora {

class AppStoreClient;
class JudgeService;

// The working state of one keyword analysis and its stages, run one after another by
// runAnalysis, which keeps the pipeline alive on its own frame until the last stage ends.
class AnalysisPipeline {
public:
    AnalysisPipeline(QString appId, AnalysisOptions options, QList<Candidate> userTerms,
                     QSet<QString> excludedTerms, std::shared_ptr<AppStoreClient> client,
                     std::shared_ptr<JudgeService> judge, RunReporter reporter,
                     CancellationToken token);

    // The listing, the competitors, the candidates and their first judging.
    QCoro::Task<void> judgeCandidates();
    // The first answers collected, the expansion, the pool, the shortlist and its top results.
    QCoro::Task<void> shortlistCandidates();
    // The final judgement, the trim to the wanted count, the scores and the statistics.
    QCoro::Task<AnalysisResults> finish();

private:
    using Outcomes = QList<MapOutcome<Judgment>>;

    // A text met only in descriptions must stand in this many before it is mined.
    static constexpr int minDescriptionCount = 2;

    QCoro::Task<void> readListing();
    QCoro::Task<void> mineCandidatesFromStore();
    QCoro::Task<QList<QStringList>> fetchAllSuggestions(QStringList prompts, QString status);
    QCoro::Task<Outcomes> judgeAll(QList<Candidate> candidates, TopResults topResults,
                                   QString status);
    // Answers become scored keywords, errors failure records.
    void collect(const QList<Candidate>& candidates, const Outcomes& outcomes);
    QCoro::Task<void> expand();
    void chooseShortlist();
    QCoro::Task<void> fetchTopResults();
    QCoro::Task<void> judgeShortlistAgain();
    void trimToCount();
    void writeStatistics();

    QString m_appId;
    AnalysisOptions m_options;
    QList<Candidate> m_userTerms;
    QSet<QString> m_excludedTerms;
    std::shared_ptr<AppStoreClient> m_client;
    std::shared_ptr<JudgeService> m_judge;
    RunReporter m_reporter;
    CancellationToken m_token;
    int m_concurrency = 1;

    QString m_country;
    Listing m_listing;
    QList<Candidate> m_userCandidates;
    JSONValue::Object m_meta;
    QStringList m_seeds;
    QSet<QString> m_nameWords;
    QList<Candidate> m_candidates;
    Outcomes m_judgeResults;

    QList<ScoredKeyword> m_scored;
    JSONValue::Array m_failures;
    QList<ScoredKeyword> m_shortlist;
    // Present only once the shortlist's top results were fetched.
    std::optional<TopResults> m_topResults;
};

} // namespace vantora
