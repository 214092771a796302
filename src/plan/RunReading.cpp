/*
 * Copies a stored run into plain columns and later turns those into scored rows without going back
 * to the run. of() gathers the columns through resultOf(), decode() parses them result by result,
 * and rows() weighs the decoded results of the whole run against each other. The last two steps
 * are tied by position: keywords[i] has to be the decoding of results[i].
 */
#include "plan/RunReading.h"

#include <QHash>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "plan/KeywordScoring.h"
#include "plan/SerpList.h"
#include "plan/StoredKeywordReading.h"

namespace vantora {

std::optional<RunReading> RunReading::of(const AnalysisRun& run) {
    std::optional<RunReading> reading = withoutResults(run);
    // The listing is tried before the results are asked for, so a run whose listing does not read
    // costs no pass over its results.
    if (!reading) {
        return std::nullopt;
    }
    const auto results = run.keywords();
    reading->results.reserve(results.size());
    for (const auto& result : results) {
        reading->results.append(resultOf(*result));
    }
    return reading;
}

std::optional<RunReading> RunReading::withoutResults(const AnalysisRun& run) {
    std::optional<Listing> listing = run.listing();
    if (!listing) {
        return std::nullopt;
    }
    return RunReading{run.storefront(), std::move(*listing), run.weights(), {}};
}

RunReading::Result RunReading::resultOf(const KeywordResult& result) {
    // Filled by position, so this order has to follow the declaration of Result. Neighbours such
    // as text and source, or originsJSON and serpJSON, share a type, and swapping them would still
    // compile.
    return {result.id(),         result.text(),
            result.source(),     result.originsJSON(),
            result.serpJSON(),   result.intent(),
            result.serpFit(),    result.realism(),
            result.realismProbsJSON(), result.realismConfidence(),
            result.kind(),       result.kindProbsJSON(),
            result.kindConfidence(), result.selected()};
}

QList<KeywordRow> RunReading::rows() const {
    // Sized in full beforehand, because decode() assigns to existing elements and does not append.
    QList<ScoredKeyword> keywords(results.size());
    decode(0, results.size(), keywords.data());
    return rows(std::move(keywords));
}

// Fills one half-open slice: with from 100 and to 200, results[100] goes to into[0] and
// results[199] to into[99]. Slices that do not overlap write to separate elements, so they can be
// decoded at once as long as results is not changed meanwhile.
void RunReading::decode(qsizetype from, qsizetype to, ScoredKeyword* into) const {
    for (qsizetype index = from; index < to; ++index) {
        const Result& result = results[index];
        ScoredKeyword& keyword = into[index - from];
        keyword.id = result.id;
        keyword.candidate.text = result.text;
        keyword.candidate.country = storefront;
        keyword.candidate.source = result.source;
        keyword.candidate.origins = StoredKeywordReading::origins(result.originsJSON);
        // The row carries no judge, so the owner each result would look up is not asked.
        Judgment& judgment = keyword.judgment;
        judgment.intent = result.intent;
        judgment.serpFit = result.serpFit;
        judgment.realism = result.realism;
        // A column that does not parse gives an empty map, so the result still becomes a row.
        judgment.realismProbabilities = StoredKeywordReading::probabilities(result.realismProbsJSON);
        judgment.realismConfidence = result.realismConfidence;
        judgment.kind = result.kind;
        judgment.kindProbabilities = StoredKeywordReading::probabilities(result.kindProbsJSON);
        judgment.kindConfidence = result.kindConfidence;
    }
}

QList<KeywordRow> RunReading::rows(QList<ScoredKeyword> keywords) const {
    QHash<QUuid, bool> ticks;
    for (const Result& result : results) {
        // Two results with one id: the first one read holds the tick.
        if (!ticks.contains(result.id)) {
            ticks.insert(result.id, result.selected);
        }
    }
    // The order is a list of indexes, not of sorted keywords, so one index finds both the decoded
    // keyword and its stored column in results. With the order 2, 0, 1 the third result becomes
    // the first row.
    const QList<qsizetype> order =
        weighedOrder(keywords, listing, weights.intent, weights.serpFit, weights.realism);
    QList<KeywordRow> rows;
    rows.reserve(order.size());
    for (const qsizetype index : order) {
        const ScoredKeyword& keyword = keywords[index];
        // The tick is looked up by id and not by index, so two rows with one id show the same tick
        // even when their stored results differ. An id missing from results counts as not ticked.
        KeywordRow row = KeywordRow::fromScored(keyword, ticks.value(keyword.id, false));
        // The top results stay as stored until a view reads them: a table or plan of thousands
        // of searches shows those of a few.
        row.serp = SerpList::stored(results[index].serpJSON);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace vantora
