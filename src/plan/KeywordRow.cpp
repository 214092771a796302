#include "plan/KeywordRow.h"

#include <QHashFunctions>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/ValueHashing.h"
#include "plan/KeywordScoring.h"
#include "plan/StoredKeywordReading.h"

namespace vantora {

KeywordRow KeywordRow::fromScored(const ScoredKeyword& keyword, bool selected) {
    const Judgment& judgment = keyword.judgment;
    return {
        .id = keyword.id,
        .text = keyword.candidate.text,
        .source = keyword.candidate.source,
        .origins = keyword.candidate.origins,
        .intent = judgment.intent,
        .serpFit = judgment.serpFit,
        .realism = judgment.realism,
        .realismProbabilities = judgment.realismProbabilities,
        .realismConfidence = judgment.realismConfidence,
        .kind = judgment.kind,
        .kindProbabilities = judgment.kindProbabilities,
        .kindConfidence = judgment.kindConfidence,
        .serp = keyword.serp,
        .composite = keyword.composite,
        .placement = keyword.placement,
        .ownBrand = keyword.ownBrand,
        .selected = selected,
    };
}

QList<KeywordRow> KeywordRow::fromScored(const QList<ScoredKeyword>& keywords,
                                         const QHash<QUuid, bool>& ticks) {
    QList<KeywordRow> rows;
    rows.reserve(keywords.size());
    for (const ScoredKeyword& keyword : keywords) {
        rows.append(fromScored(keyword, ticks.value(keyword.id, false)));
    }
    return rows;
}

size_t qHash(const KeywordRow& row, size_t seed) {
    using ValueHashing::combine;
    seed = qHashMulti(seed, row.id, row.text, row.source, row.origins);
    seed = combine(seed, row.intent);
    seed = combine(seed, row.serpFit);
    seed = combine(seed, row.realism);
    seed = combine(seed, row.realismProbabilities);
    seed = combine(seed, row.realismConfidence);
    seed = qHashMulti(seed, row.kind);
    seed = combine(seed, row.kindProbabilities);
    seed = combine(seed, row.kindConfidence);
    seed = qHashMulti(seed, row.serp.size());
    for (const SerpEntry& entry : row.serp) {
        seed = qHashMulti(seed, entry);
    }
    seed = combine(seed, row.composite);
    return qHashMulti(seed, row.placement, row.ownBrand, row.selected);
}

QList<KeywordRow> KeywordRow::rows(const AnalysisRun& run) {
    const std::optional<Listing> listing = run.listing();
    if (!listing) {
        return {};
    }
    const auto results = run.keywords();
    QList<ScoredKeyword> keywords;
    keywords.reserve(results.size());
    QHash<QUuid, bool> ticks;
    for (const auto& result : results) {
        ScoredKeyword keyword;
        keyword.id = result->id();
        keyword.candidate.text = result->text();
        keyword.candidate.country = run.storefront();
        keyword.candidate.source = result->source();
        keyword.candidate.origins = StoredKeywordReading::origins(result->originsJSON());
        keyword.serp = StoredKeywordReading::serp(result->serpJSON());
        // The row carries no judge, so the owner each result would look up is not asked.
        Judgment& judgment = keyword.judgment;
        judgment.intent = result->intent();
        judgment.serpFit = result->serpFit();
        judgment.realism = result->realism();
        judgment.realismProbabilities = StoredKeywordReading::probabilities(result->realismProbsJSON());
        judgment.realismConfidence = result->realismConfidence();
        judgment.kind = result->kind();
        judgment.kindProbabilities = StoredKeywordReading::probabilities(result->kindProbsJSON());
        judgment.kindConfidence = result->kindConfidence();
        keywords.append(std::move(keyword));
        // Two results with one id: the first one read holds the tick.
        if (!ticks.contains(result->id())) {
            ticks.insert(result->id(), result->selected());
        }
    }
    const Weights weights = run.weights();
    applyWeights(keywords, *listing, weights.intent, weights.serpFit, weights.realism);
    return fromScored(keywords, ticks);
}

} // namespace vantora
