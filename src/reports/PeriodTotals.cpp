#include "reports/PeriodTotals.h"

namespace vantora {

void PeriodTotals::add(const DailyMetric& metric) {
    impressions += metric.impressions;
    pageViews += metric.pageViews;
    firstDownloads += metric.firstDownloads;
    redownloads += metric.redownloads;
    proceeds += metric.proceeds;
    purchases += metric.purchases;
    payers += metric.payers;
    newPayers += metric.newPayers;
    newProceeds += metric.newProceeds;
    trialStarts += metric.trialStarts;
    trialConversions += metric.trialConversions;
    paidStarts += metric.paidStarts;
}

} // namespace vantora
