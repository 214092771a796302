/*
 * Adds one set of figures onto another in place, so totals can be built up step by step from
 * zeroed figures.
 */
#include "reports/MetricFigures.h"

#include "platform/SaturatingAdd.h"

namespace vantora {

void MetricFigures::add(const MetricFigures& other) {
    addSaturating(impressions, other.impressions);
    addSaturating(pageViews, other.pageViews);
    addSaturating(firstDownloads, other.firstDownloads);
    addSaturating(redownloads, other.redownloads);
    // Dollar amounts are doubles and cannot wrap, so they add plainly; a NaN would stay in the
    // sum.
    proceeds += other.proceeds;
    addSaturating(purchases, other.purchases);
    addSaturating(payers, other.payers);
    addSaturating(newPayers, other.newPayers);
    newProceeds += other.newProceeds;
    addSaturating(trialStarts, other.trialStarts);
    addSaturating(trialConversions, other.trialConversions);
    addSaturating(paidStarts, other.paidStarts);
}

} // namespace vantora
