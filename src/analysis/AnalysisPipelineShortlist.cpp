/*
 * Narrows the first judgements to the searches worth a closer look. The answers are collected and
 * given interim scores; a mining run then uses the better ones as prompts for new suggestions and
 * has the new candidates judged too. The shortlist is picked from all scored searches, and its top
 * results are fetched if the options ask for them. It needs the candidates and outcomes of the
 * first judging, and leaves m_shortlist and m_topResults for the final stage.
 */
#include "analysis/AnalysisPipeline.h"

#include "analysis/AnalysisError.h"
#include "plan/CandidateMiner.h"
#include "analysis/RunJudging.h"
#include "analysis/RunRecords.h"
#include "analysis/RunStatus.h"
#include "appstore/AppStoreClient.h"
#include "model/SearchChoices.h"
#include "plan/KeywordScoring.h"
#include "plan/TextRules.h"

namespace vantora {

namespace {

// Before top results exist, store fit has nothing to go on.
constexpr double kInterimIntent = 0.8;
constexpr double kInterimSerpFit = 0.0;
constexpr double kInterimRealism = 0.2;
constexpr double kExpansionSeedIntent = 0.4;
constexpr qsizetype kExpansionSeeds = 8;
// Eight seeds can give up to 16 prompts, a full text and a first word each; the first ten are
// used.
constexpr qsizetype kExpansionPrompts = 10;
constexpr qsizetype kExpansionMined = 60;
constexpr double kShortlistIntents[] = {0.35, 0.0};

void applyInterimWeights(QList<ScoredKeyword>& keywords, const Listing& listing) {
    applyWeights(keywords, listing, kInterimIntent, kInterimSerpFit, kInterimRealism);
}

QString firstFailureText(const JSONValue::Array& failures) {
    if (!failures.isEmpty() && failures.first().isObject()) {
        const JSONValue error = failures.first().asObject().value(QStringLiteral("error"));
        if (error.isString()) {
            return error.asString();
        }
    }
    return QStringLiteral("unknown error");
}

bool holdsId(const QList<ScoredKeyword>& keywords, const QUuid& id) {
    return std::any_of(keywords.cbegin(), keywords.cend(),
                       [&id](const ScoredKeyword& keyword) { return keyword.id == id; });
}

} // namespace

QCoro::Task<void> AnalysisPipeline::shortlistCandidates() {
    collect(m_candidates, m_judgeResults);
    if (m_scored.isEmpty()) {
        // Judgings cut short by a stop fail like any other; the stop, not they, ends the run.
        m_token.throwIfCancelled();
        throw AnalysisError::allFailed(firstFailureText(m_failures));
    }
    applyInterimWeights(m_scored, m_listing);
    m_token.throwIfCancelled();

    if (m_options.mine) {
        co_await expand();
    }
    // Recorded after the expansion so that its answers are included. The shortlist holds copies,
    // so the final judging does not change these interim scores.
    JSONValue::Array pool;
    for (const ScoredKeyword& keyword : std::as_const(m_scored)) {
        pool.append(keywordRecord(keyword));
    }
    m_meta.insert(QStringLiteral("pool"), JSONValue(std::move(pool)));
    m_token.throwIfCancelled();

    chooseShortlist();
    // When this is skipped m_topResults stays unset, and finish() then does no second judging.
    if (m_options.serp && !m_shortlist.isEmpty()) {
        co_await fetchTopResults();
        m_token.throwIfCancelled();
    }
}

QCoro::Task<void> AnalysisPipeline::expand() {
    // Built from scored searches, so a text whose first judging failed is not held back here and
    // can be judged again if the suggestions bring it up.
    const QStringList judgedList = normalisedTexts(keywordCandidates(m_scored));
    const QSet<QString> judgedTexts(judgedList.cbegin(), judgedList.cend());

    QStringList prompts;
    qsizetype seeds = 0;
    for (const ScoredKeyword& keyword : std::as_const(m_scored)) {
        if (seeds == kExpansionSeeds) {
            break;
        }
        if (isSkippedPlacement(keyword.placement) ||
            keyword.judgment.intent < kExpansionSeedIntent) {
            continue;
        }
        // Counted even when both prompts turn out to be known, so eight seeds may give few prompts
        // or none.
        ++seeds;
        const QStringList words = keyword.candidate.text.split(u' ', Qt::SkipEmptyParts);
        // "photo editor free" gives itself and "photo"; a single word gives the same prompt twice
        // and is added once.
        for (const QString& prompt : {keyword.candidate.text, words.value(0)}) {
            if (!prompt.isEmpty() && !prompts.contains(prompt) && !m_seeds.contains(prompt)) {
                prompts.append(prompt);
            }
        }
    }
    prompts = prompts.mid(0, kExpansionPrompts);
    if (prompts.isEmpty()) {
        co_return;
    }

    auto reading = fetchAllSuggestions(prompts, RunStatus::expanding());
    const QList<QStringList> hints = co_await std::move(reading);
    const QList<PromptSuggestions> pairs = pairTermsWithResults(prompts, hints);
    const QList<MinedCandidate> mined =
        mineCandidates(m_listing, {}, pairs, m_nameWords, kExpansionMined, minDescriptionCount);
    const QList<Candidate> newCandidates =
        excludingTerms(candidatesFromMined(mined, m_country), judgedTexts, m_excludedTerms);
    // Added to the count of the first round, 120 and 45 giving 165, with a missing count taken as
    // 0. This comes before the early return, so suggestions that bring nothing new are counted
    // too.
    const JSONValue earlier = m_meta.value(QStringLiteral("hints_count"));
    m_meta.insert(QStringLiteral("hints_count"),
                  (earlier.isNumber() ? earlier.asNumber() : 0.0) + double(suggestionCount(pairs)));
    if (newCandidates.isEmpty()) {
        co_return;
    }

    auto judging = judgeAll(newCandidates, {}, RunStatus::judgingExpansion());
    const Outcomes outcomes = co_await std::move(judging);
    collect(newCandidates, outcomes);
    m_candidates += newCandidates;
    // Weighed again because the searches just collected have no interim scores yet.
    applyInterimWeights(m_scored, m_listing);
}

void AnalysisPipeline::chooseShortlist() {
    if (!m_options.mine) {
        m_shortlist = m_scored;
        applyWeights(m_shortlist, m_listing, m_options.weights.intent, m_options.weights.serpFit,
                     m_options.weights.realism);
        return;
    }
    const QStringList userList = normalisedTexts(m_userCandidates);
    // The user's scored searches go in first, whatever their intent or placement.
    m_shortlist = keepingTerms(m_scored, QSet<QString>(userList.cbegin(), userList.cend()));
    QSet<QString> folded;
    for (const QString& text : keywordTexts(m_shortlist)) {
        folded.insert(TextRules::foldPlurals(text));
    }
    // Leaves spare searches for the final trim: a count of 10 gives 18 (10 + 8 beats 15), a count
    // of 40 gives 60 (40 * 3 / 2 beats 48), and zero or less gives 8. The limit only stops
    // additions; user searches beyond it stay.
    const qint64 count = std::max<qint64>(m_options.count, 0);
    const qsizetype limit = qsizetype(std::max(count + 8, count * 3 / 2));
    // Searches with an intent of at least 0.35 get the places first; weaker ones are considered
    // only if places are left. The second pass meets the first pass's picks again, hence the check
    // by id.
    for (const double threshold : kShortlistIntents) {
        for (const ScoredKeyword& keyword : std::as_const(m_scored)) {
            if (m_shortlist.size() >= limit) {
                return;
            }
            if (holdsId(m_shortlist, keyword.id) || isSkippedPlacement(keyword.placement) ||
                keyword.judgment.intent < threshold) {
                continue;
            }
            const QString foldedText = TextRules::foldPlurals(keyword.candidate.text);
            if (folded.contains(foldedText)) {
                // A plural twin of a shortlisted search is remembered on it, not shortlisted.
                if (const auto index = indexOfFolded(m_shortlist, foldedText)) {
                    QStringList& origins = m_shortlist[*index].candidate.origins;
                    const QString origin = QStringLiteral("variant:") + keyword.candidate.text;
                    // A twin is never shortlisted itself, so the second pass can reach it again;
                    // without this check its note would be added twice.
                    if (!origins.contains(origin)) {
                        origins.append(origin);
                    }
                }
                continue;
            }
            folded.insert(foldedText);
            m_shortlist.append(keyword);
        }
    }
}

QCoro::Task<void> AnalysisPipeline::fetchTopResults() {
    const QStringList texts = keywordTexts(m_shortlist);
    m_reporter.counts(RunStatus::fetchingTopResults(), 0, int(texts.size()));
    // The limit is clamped to 0 to 200 before it is narrowed to int, so a huge setting cannot wrap
    // round.
    auto searching =
        m_client->searchMany(texts, m_country, int(std::clamp<qint64>(m_options.serpLimit, 0, 200)),
                             m_reporter.batch(RunStatus::fetchingTopResults()), m_token);
    m_topResults = co_await std::move(searching);
    // Searches without top results do not fail the run; they are noted in the statistics and
    // reported as a status.
    const QStringList missing = withoutTopResults(texts, *m_topResults);
    if (!missing.isEmpty()) {
        m_meta.insert(QStringLiteral("serp_missing"), JSONValue::stringArray(missing));
        m_reporter.status(RunStatus::topResultsMissing(missing.size()));
    }
}

} // namespace vantora
