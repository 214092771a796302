/*
 * Flattens scored keywords into the rows that tables and plans read, and hashes those rows. A
 * stored run goes through RunReading first, while keywords already in memory go straight through
 * fromScored().
 */
#include "plan/KeywordRow.h"

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "plan/RunReading.h"

namespace vantora {

// Copies composite, placement and ownBrand as they stand, so the keyword must be weighed before it
// comes here. The initialisers have to follow the order in which the fields are declared.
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

// Feeds in the same fields that the defaulted equality compares, each step passing its result on
// as the next seed. Equal rows must hash equally, so a field left out of equality must be left out
// here too.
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
    seed = qHash(row.serp, seed);
    seed = combine(seed, row.composite);
    return qHashMulti(seed, row.placement, row.ownBrand, row.selected);
}

QList<KeywordRow> KeywordRow::rows(const AnalysisRun& run) {
    // A run that gives no reading yields an empty list, so callers can't tell it from a run
    // without rows.
    const std::optional<RunReading> reading = RunReading::of(run);
    return reading ? reading->rows() : QList<KeywordRow>();
}

} // namespace vantora
