/*
 * Adds one daily row's figures to a period's running sums. Only figures are read, not the row's
 * date, territory or source, so the caller decides which rows belong.
 */
#include "reports/PeriodTotals.h"

#include "platform/SaturatingAdd.h"

namespace vantora {

void PeriodTotals::add(const DailyMetric& metric) {
    addSaturating(impressions, metric.impressions);
    addSaturating(pageViews, metric.pageViews);
    addSaturating(firstDownloads, metric.firstDownloads);
    addSaturating(redownloads, metric.redownloads);
    // Unlike the counts, dollar amounts are doubles and need no saturation.
    proceeds += metric.proceeds;
    addSaturating(purchases, metric.purchases);
    addSaturating(payers, metric.payers);
    addSaturating(newPayers, metric.newPayers);
    newProceeds += metric.newProceeds;
    addSaturating(trialStarts, metric.trialStarts);
    addSaturating(trialConversions, metric.trialConversions);
    addSaturating(paidStarts, metric.paidStarts);
}

} // namespace vantora
