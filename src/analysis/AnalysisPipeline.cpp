/*
 * Takes a keyword analysis from the app's listing to judged candidates. Mining narrows in stages:
 * prompts bring suggestions, the suggestions confirm prompts, the main searches chosen with these
 * become seeds, and the seeds find the competitors that candidates are mined from. The stages pass
 * their results on in members, so their order matters: readListing() sets the country, the listing
 * and the user's candidates that the later ones read. Work on many items runs as a batch whose
 * outcomes are matched to their inputs by position, and one failed item does not end the run here.
 */
#include "analysis/AnalysisPipeline.h"

#include <algorithm>

#include "account/ClassifierQuestions.h"
#include "account/JudgeService.h"
#include "analysis/AnalysisError.h"
#include "plan/CandidateMiner.h"
#include "analysis/CompetitorSearch.h"
#include "analysis/ListingPrompts.h"
#include "analysis/RunJudging.h"
#include "analysis/RunRecords.h"
#include "analysis/RunStatus.h"
#include "appstore/AppStoreClient.h"
#include "appstore/ListingFromApp.h"
#include "platform/FiniteScore.h"
#include "plan/TextRules.h"
#include "platform/FailureText.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Suggestion fetches have this small limit of their own; m_concurrency governs the judging calls.
constexpr int kSuggestionFetchesAtOnce = 3;
constexpr qsizetype kListingPromptCap = 12;
constexpr qsizetype kKeywordFieldPromptCap = 30;
constexpr qsizetype kMainSearchCap = 12;
constexpr qsizetype kSeedCap = 8;
constexpr qsizetype kSeedPromptCap = 12;
constexpr int kCompetitorSearchLimit = 25;
// The realism level from which a main search counts as something people type.
constexpr double kSeedRealism = 2.0;

// A prompt the store suggested back to itself becomes a candidate of its own.
Candidate promptCandidate(const QString& prompt, const QString& country) {
    return Candidate{prompt,       country, std::nullopt, std::nullopt, std::nullopt,
                     QStringLiteral("A"), {QStringLiteral("hint:listing")}};
}

// The folded singular first words of the seeds that the store confirmed as prompts.
QSet<QString> seedHeadsOf(const QStringList& seeds, const QStringList& confirmedPrompts) {
    QSet<QString> heads;
    for (const QString& seed : seeds) {
        // A seed need not be confirmed, since the first main search is kept without a check. Such
        // a seed gives no head.
        if (!confirmedPrompts.contains(seed)) {
            continue;
        }
        const QStringList words = seed.split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty()) {
            // Only the first word counts, so "budget planner" and "budget tracker" together leave
            // the one head "budget".
            heads.insert(TextRules::foldPlural(TextForms::fold(words.first())));
        }
    }
    return heads;
}

} // namespace

// The concurrency is read from m_options after the parameter has been moved into it, so m_options
// must be declared before m_concurrency. The clamp turns zero or a negative setting into 1, and
// its upper bound lets the value fit an int.
AnalysisPipeline::AnalysisPipeline(QString appId, AnalysisOptions options,
                                   QList<Candidate> userTerms, QSet<QString> excludedTerms,
                                   std::shared_ptr<AppStoreClient> client,
                                   std::shared_ptr<JudgeService> judge, RunReporter reporter,
                                   CancellationToken token)
    : m_appId(std::move(appId))
    , m_options(std::move(options))
    , m_userTerms(std::move(userTerms))
    , m_excludedTerms(std::move(excludedTerms))
    , m_client(std::move(client))
    , m_judge(std::move(judge))
    , m_reporter(std::move(reporter))
    , m_token(std::move(token))
    , m_concurrency(int(std::clamp<qint64>(m_options.concurrency, 1, 1'000'000))) {}

QCoro::Task<void> AnalysisPipeline::judgeCandidates() {
    co_await readListing();
    if (m_options.mine) {
        co_await mineCandidatesFromStore();
    } else {
        m_candidates = m_userCandidates;
    }
    // Reached when mining is off and the user gave no terms, or when mining and the exclusions
    // left nothing.
    if (m_candidates.isEmpty()) {
        throw AnalysisError::noKeywords();
    }
    m_token.throwIfCancelled();
    // The empty argument is the top results: this judging runs without any.
    auto judging = judgeAll(m_candidates, {}, RunStatus::judgingCandidates());
    m_judgeResults = co_await std::move(judging);
}

QCoro::Task<void> AnalysisPipeline::readListing() {
    m_reporter.status(RunStatus::fetchingListing());
    m_country = m_options.country.toLower();
    std::optional<ITunesApp> app;
    try {
        auto looking = m_client->listing(m_appId, m_country, m_options.refresh);
        app = co_await std::move(looking);
    } catch (const CancelledError&) {
        // A cancel has to leave as it came. The handler below would report it to the user as a
        // listing that could not be fetched.
        throw;
    } catch (const std::exception&) {
        throw AnalysisError::listing(failureText(std::current_exception()));
    }
    m_listing = listingFromApp(*app, m_country, m_options.subtitle, m_options.oneLiner);
    // The terms are appended, so this runs once for each pipeline; a second call would add them
    // all again.
    for (Candidate candidate : std::as_const(m_userTerms)) {
        // The run's lower-case country replaces whatever country the term came with.
        candidate.country = m_country;
        m_userCandidates.append(std::move(candidate));
    }
    m_meta.insert(QStringLiteral("mined"), m_options.mine);
    m_meta.insert(QStringLiteral("serp"), m_options.serp);
    m_meta.insert(QStringLiteral("user_terms"), m_userCandidates.size());
    m_meta.insert(QStringLiteral("excluded_terms"), m_excludedTerms.size());
}

QCoro::Task<void> AnalysisPipeline::mineCandidatesFromStore() {
    // Prompts the store suggests back to themselves are real searches.
    const QStringList listingPrompts = promptsFromListing(m_listing, kListingPromptCap);
    const QStringList prompts =
        listingPrompts +
        promptsFromKeywordField(m_options.liveKeywords, m_listing, kKeywordFieldPromptCap);
    auto reading = fetchAllSuggestions(prompts, RunStatus::readingSuggestions());
    const QList<QStringList> firstHints = co_await std::move(reading);
    QStringList answeredPrompts;
    for (const auto& [prompt, suggestions] : pairTermsWithResults(prompts, firstHints)) {
        if (hintsContain(prompt, suggestions)) {
            answeredPrompts.append(prompt);
        }
    }
    // Only prompts taken from the listing count as confirmed. Those from the keyword field can
    // become candidates further down, but they have no say in the main searches.
    QStringList confirmedPrompts;
    for (const QString& prompt : std::as_const(answeredPrompts)) {
        if (listingPrompts.contains(prompt)) {
            confirmedPrompts.append(prompt);
        }
    }

    // The main searches that read as real searches become the seeds; the first always does.
    const QStringList mainSearches = pickMainSearches(m_listing, confirmedPrompts, kMainSearchCap);
    // With one main search there is nothing to choose between, and first() in the other branch
    // needs a list that is not empty.
    if (mainSearches.size() < 2) {
        m_seeds = mainSearches;
    } else {
        m_reporter.counts(RunStatus::checkingMainSearches(), 0, int(mainSearches.size()));
        const JSONValue::Object questions{{QStringLiteral("realism"), realismQuestion()}};
        // The function captures copies and not the pipeline, so its tasks hold all they use.
        const std::function ask = [judge = m_judge, listing = m_listing, questions,
                                   token = m_token](QString text) {
            return askKeywordQuestions(std::move(text), judge, listing, questions, token);
        };
        auto asking = concurrentMap(mainSearches, m_concurrency,
                                    m_reporter.batch(RunStatus::checkingMainSearches()), ask);
        const auto outcomes = co_await std::move(asking);
        // Failed outcomes are skipped below, so without this check a cancel could pass for
        // searches that did not reach the level.
        m_token.throwIfCancelled();
        m_seeds = {mainSearches.first()};
        // Starts at 1 because the first search stays whatever its score. Scores of 0.5, 2.0 and
        // 1.9 keep the first two: the second just reaches the level and the third misses it. A
        // search whose question failed is dropped.
        for (qsizetype i = 1; i < mainSearches.size() && i < outcomes.size(); ++i) {
            if (!outcomes[i].isSuccess()) {
                continue;
            }
            const auto answer = outcomes[i].value().constFind(QStringLiteral("realism"));
            if (answer != outcomes[i].value().constEnd() && answer->score &&
                finiteScore(*answer->score) >= kSeedRealism) {
                m_seeds.append(mainSearches[i]);
            }
        }
    }
    // The cut comes after the check, so a search that was dropped does not use up one of the eight
    // places.
    m_seeds = m_seeds.mid(0, kSeedCap);
    m_meta.insert(QStringLiteral("seeds"), JSONValue::stringArray(m_seeds));

    m_reporter.counts(RunStatus::searchingStore(m_seeds.size()), 0, int(m_seeds.size()));
    // The search gets a bare pointer. m_client keeps the client alive, so the pipeline must exist
    // until this wait is over.
    auto searching = searchCompetitors(m_seeds, m_country, m_listing.appId, m_client.get(),
                                       kCompetitorSearchLimit, m_token);
    QList<CompetitorApp> foundApps = co_await std::move(searching);
    m_reporter.status(RunStatus::foundApps(foundApps.size()));
    m_token.throwIfCancelled();
    // Taken from all the apps found, before the choice of competitors narrows them.
    m_nameWords = commonNameWords(foundApps, m_options.liveKeywords);
    const QSet<QString> seedHeads = seedHeadsOf(m_seeds, confirmedPrompts);

    QHash<QString, double> kinds;
    // Finding no app does not stop the mining: kinds stays empty, and the prompts can still supply
    // candidates.
    if (!foundApps.isEmpty()) {
        m_reporter.counts(RunStatus::judgingCompetitors(), 0, int(foundApps.size()));
        auto judging = judgeSameKind(m_listing, foundApps, m_judge, m_concurrency,
                                     m_reporter.batch(RunStatus::judgingCompetitors()), m_token);
        kinds = co_await std::move(judging);
        m_token.throwIfCancelled();
    }
    for (CompetitorApp& app : foundApps) {
        const auto kind = kinds.constFind(app.appId());
        // An app without a verdict gets no value instead of 0, so "not judged" stays distinct from
        // a low score.
        app.sameKind = kind == kinds.constEnd() ? std::nullopt : std::optional<double>(*kind);
    }
    const QList<CompetitorApp> competitors =
        chooseCompetitors(foundApps, seedHeads, m_options.maxCompetitors);
    JSONValue::Array competitorRecords;
    for (const CompetitorApp& competitor : competitors) {
        competitorRecords.append(competitorJSON(competitor));
    }
    m_meta.insert(QStringLiteral("kinds"), kindsObject(kinds));
    m_meta.insert(QStringLiteral("competitors"), JSONValue(std::move(competitorRecords)));

    // A second round of suggestions, now starting from the seeds. Its prompts are paired with
    // their results for the mining, while the first round only showed which prompts the store
    // confirms.
    const QStringList seedPrompts = promptsFromSeeds(m_seeds, kSeedPromptCap);
    auto rereading = fetchAllSuggestions(seedPrompts, RunStatus::readingSuggestions());
    const QList<QStringList> seedHints = co_await std::move(rereading);
    const QList<PromptSuggestions> pairs = pairTermsWithResults(seedPrompts, seedHints);
    m_meta.insert(QStringLiteral("hints_count"), suggestionCount(pairs));
    // A negative maximum is raised to 0 before it is passed on.
    const QList<MinedCandidate> mined =
        mineCandidates(m_listing, competitors, pairs, m_nameWords,
                       std::max<qint64>(m_options.maxCandidates, 0), minDescriptionCount);
    // Counted before the exclusions and the removal of duplicates, so it can differ from the
    // number of candidates reported at the end.
    m_meta.insert(QStringLiteral("mined_count"), mined.size());

    QList<Candidate> pool = candidatesFromMined(mined, m_country);
    // All answered prompts go in, including those from the keyword field. They join the pool
    // before the exclusions, so an excluded term is held back here too.
    for (const QString& prompt : std::as_const(answeredPrompts)) {
        pool.append(promptCandidate(prompt, m_country));
    }
    // The user's own searches come first, so they win over a mined twin and are never excluded.
    m_candidates = dedupeCandidates(m_userCandidates + excludingTerms(pool, m_excludedTerms, {}));
    m_reporter.status(RunStatus::candidatesFound(m_candidates.size(), competitors.size()));
}

QCoro::Task<QList<QStringList>> AnalysisPipeline::fetchAllSuggestions(QStringList prompts,
                                                                      QString status) {
    m_reporter.counts(status, 0, int(prompts.size()));
    const std::function fetch = [client = m_client, country = m_country,
                                 token = m_token](QString prompt) {
        return fetchSuggestions(std::move(prompt), client, country, token);
    };
    auto fetching =
        concurrentMap(prompts, kSuggestionFetchesAtOnce, m_reporter.batch(status), fetch);
    const auto outcomes = co_await std::move(fetching);
    QList<QStringList> suggestions;
    suggestions.reserve(outcomes.size());
    for (const auto& outcome : outcomes) {
        // A failed fetch leaves an empty list in its place. Dropping it would shift the later
        // lists and pair them with the wrong prompts.
        suggestions.append(outcome.isSuccess() ? outcome.value() : QStringList());
    }
    co_return suggestions;
}

// Takes its arguments by value, because the coroutine suspends and must not depend on the caller's
// objects. A candidate that could not be judged stays in the result as a failed outcome.
QCoro::Task<AnalysisPipeline::Outcomes>
AnalysisPipeline::judgeAll(QList<Candidate> candidates, TopResults topResults, QString status) {
    m_reporter.counts(status, 0, int(candidates.size()));
    const std::function judgeOne = [judge = m_judge, listing = m_listing, topResults,
                                    token = m_token](Candidate candidate) {
        return judgeCandidate(std::move(candidate), judge, listing, topResults, token);
    };
    auto judging = concurrentMap(candidates, m_concurrency, m_reporter.batch(status), judgeOne);
    Outcomes outcomes = co_await std::move(judging);
    co_return outcomes;
}

// Sorts a judged batch into scores and failures, taking outcome i as the answer to candidate i.
// Both lists are appended to, so several batches add up. Three candidates of which the second
// failed add two scores and one failure record.
void AnalysisPipeline::collect(const QList<Candidate>& candidates, const Outcomes& outcomes) {
    // Stops at the shorter list, so an index never runs past either; a candidate without an
    // outcome is recorded in neither list.
    for (qsizetype i = 0; i < std::min(candidates.size(), outcomes.size()); ++i) {
        if (outcomes[i].isSuccess()) {
            m_scored.append(scoredKeyword(candidates[i], outcomes[i].value()));
        } else {
            m_failures.append(failureRecord(candidates[i].text, outcomes[i].error()));
        }
    }
}

} // namespace vantora
