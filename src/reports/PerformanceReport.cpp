#include "reports/PerformanceReport.h"

#include <algorithm>

#include "platform/TextForms.h"
#include "platform/DayString.h"

namespace vantora {

namespace {

using TextForms::codePointLess;

const QString allKey = QStringLiteral("all");

struct Totals {
    QMap<QString, PeriodTotals> search;
    QMap<QString, PeriodTotals> all;
    QMap<QString, PeriodTotals> previousSearch;
    QMap<QString, QMap<QString, SearchDay>> days;
};

StorefrontPerformance storefrontOf(const Totals& totals, const QString& key,
                                   bool previousIsComplete) {
    return StorefrontPerformance{key, totals.search.value(key), totals.all.value(key),
                                 totals.previousSearch.value(key), previousIsComplete};
}

bool hasActivity(const PeriodTotals& totals) {
    return totals.impressions > 0 || totals.firstDownloads + totals.redownloads > 0 ||
           totals.proceeds != 0;
}

// One entry per calendar day from `first` to `last`; stops at a text that is no day string.
QList<SearchDay> series(const QMap<QString, SearchDay>& figures, const QString& first,
                        const QString& last) {
    QList<SearchDay> days;
    QString day = first;
    while (!codePointLess(last, day)) {
        const std::optional<qint64> number = dayNumber(day);
        if (!number) {
            break;
        }
        SearchDay entry = figures.value(day);
        entry.date = day;
        days.append(entry);
        day = dayString(*number + 1);
    }
    return days;
}

} // namespace

std::optional<PerformanceReport> PerformanceReport::build(const QList<DailyMetric>& rows,
                                                          PerformancePeriod period) {
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const int days = periodDays(period);

    std::optional<QString> lastSeen;
    std::optional<QString> lastWithImpressions;
    QString firstDate = rows.first().date;
    for (const DailyMetric& row : rows) {
        if (!lastSeen || codePointLess(*lastSeen, row.date)) {
            lastSeen = row.date;
        }
        if (row.impressions > 0 &&
            (!lastWithImpressions || codePointLess(*lastWithImpressions, row.date))) {
            lastWithImpressions = row.date;
        }
        if (codePointLess(row.date, firstDate)) {
            firstDate = row.date;
        }
    }
    // Impressions reach the reports later than downloads, so the window ends on the last day
    // that has them rather than on a day with a funnel missing its top.
    const QString end = lastWithImpressions.value_or(*lastSeen);
    const QString start = shiftedDay(end, -(days - 1));
    const QString previousEnd = shiftedDay(start, -1);
    const QString previousStart = shiftedDay(previousEnd, -(days - 1));

    Totals totals;
    for (const DailyMetric& row : rows) {
        const bool isSearch = row.source == DiscoverySource::search;
        for (const QString& key : {row.territory, allKey}) {
            if (dayWithin(row.date, start, end)) {
                totals.all[key].add(row);
                if (isSearch) {
                    totals.search[key].add(row);
                    SearchDay& day = totals.days[key][row.date];
                    day.impressions += row.impressions;
                    day.downloads += row.firstDownloads + row.redownloads;
                    day.proceeds += row.proceeds;
                }
            } else if (isSearch && dayWithin(row.date, previousStart, previousEnd)) {
                totals.previousSearch[key].add(row);
            }
        }
    }
    const bool previousIsComplete = !codePointLess(previousStart, firstDate);

    QList<StorefrontPerformance> storefronts;
    for (auto entry = totals.all.cbegin(); entry != totals.all.cend(); ++entry) {
        if (entry.key() != allKey && hasActivity(entry.value())) {
            storefronts.append(storefrontOf(totals, entry.key(), previousIsComplete));
        }
    }
    std::stable_sort(storefronts.begin(), storefronts.end(),
                     [](const StorefrontPerformance& a, const StorefrontPerformance& b) {
                         if (a.search.proceeds != b.search.proceeds) {
                             return a.search.proceeds > b.search.proceeds;
                         }
                         if (a.search.firstDownloads != b.search.firstDownloads) {
                             return a.search.firstDownloads > b.search.firstDownloads;
                         }
                         return a.search.impressions > b.search.impressions;
                     });

    const QString seriesStart = codePointLess(start, firstDate) ? firstDate : start;
    QMap<QString, QList<SearchDay>> dailySearch;
    for (auto entry = totals.days.cbegin(); entry != totals.days.cend(); ++entry) {
        dailySearch.insert(entry.key(), series(entry.value(), seriesStart, end));
    }

    return PerformanceReport{period,      PerformanceWindow{start, end, days},
                             firstDate,   end,
                             storefronts, storefrontOf(totals, allKey, previousIsComplete),
                             dailySearch};
}

std::optional<StorefrontPerformance> PerformanceReport::storefront(const QString& code) const {
    const QString lowered = code.toLower();
    for (const StorefrontPerformance& entry : storefronts) {
        if (entry.territory == lowered) {
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace vantora
