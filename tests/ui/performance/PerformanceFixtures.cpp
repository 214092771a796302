/*
 * Builds repeatable daily metrics by plain arithmetic: for each storefront, oldest day first, a
 * search row and a browse row derived from it.
 */
#include "PerformanceFixtures.h"

#include "platform/DayString.h"

namespace vantora::test {

QList<DailyMetric> performanceMetrics(const QStringList& storefronts, int days) {
    QList<DailyMetric> rows;
    const qint64 last = *dayNumber(QStringView(u"2025-03-31"));
    for (int index = 0; index < storefronts.size(); ++index) {
        for (int day = 0; day < days; ++day) {
            const QString date = dayString(last - days + 1 + day);
            DailyMetric search;
            search.date = date;
            search.territory = storefronts[index];
            search.source = DiscoverySource::search;
            // The first storefront starts at 400 + 0 and then 400 + 37, the second at 200 + 11, so
            // figures vary but are the same on every run.
            search.impressions = 400 / (index + 1) + (day * 37 + index * 11) % 90;
            search.pageViews = search.impressions / 4;
            search.firstDownloads = search.impressions / (12 + index * 3);
            search.redownloads = search.firstDownloads / 5;
            search.trialStarts = day % 3 == 0 ? 2 : 0;
            // Every ninth day is also a third day, so a conversion never lands on a day without
            // trial starts.
            search.trialConversions = day % 9 == 0 ? 1 : 0;
            DailyMetric browse = search;
            browse.source = DiscoverySource::browse;
            browse.impressions = search.impressions / 2;
            browse.firstDownloads = search.firstDownloads / 2 + 1;
            browse.trialStarts = 0;
            browse.trialConversions = 0;
            rows.append(search);
            rows.append(browse);
        }
    }
    return rows;
}

} // namespace vantora::test
