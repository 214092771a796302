/*
 * Picks the searches a run starts with by score and placement, selects the stored results with the
 * same ids, and marks the run as set up, so that a second call changes nothing.
 */
#include "ui/keywords/RunTicks.h"

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "platform/FiniteScore.h"

namespace vantora::RunTicks {

QSet<QUuid> firstTickIds(const QList<KeywordRow>& rows, double minScore) {
    QSet<QUuid> ids;
    for (const KeywordRow& row : rows) {
        if (finiteScore(row.composite) >= minScore && !row.placement.startsWith(u"skip") &&
            !row.placement.startsWith(u"own brand")) {
            ids.insert(row.id);
        }
    }
    return ids;
}

bool applyFirstTicks(AnalysisRun& run) {
    return !run.selectionInitialized() && applyFirstTicks(run, KeywordRow::rows(run));
}

bool applyFirstTicks(AnalysisRun& run, const QList<KeywordRow>& rows) {
    if (run.selectionInitialized()) {
        return false;
    }
    const QSet<QUuid> ids = firstTickIds(rows, run.minScore());
    for (const auto& result : run.keywords()) {
        if (ids.contains(result->id())) {
            result->setSelected(true);
        }
    }
    // Set even when no row qualified, so a search the user unticks later is not ticked again by
    // the next page.
    run.setSelectionInitialized(true);
    return true;
}

} // namespace vantora::RunTicks
