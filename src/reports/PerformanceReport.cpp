#include "reports/PerformanceReport.h"

#include <algorithm>
#include <map>

#include <QHash>

#include "platform/TextForms.h"
#include "platform/DayString.h"

namespace vantora {

namespace {

using TextForms::codePointLess;

const QString allKey = QStringLiteral("all");

// One storefront's (or the total's) sums; which of them the window touched decides whether the
// storefront is listed and has a daily series.
struct KeyTotals {
    PeriodTotals search;
    PeriodTotals all;
    PeriodTotals previousSearch;
    QHash<QString, SearchDay> days;
    bool inWindow = false;
};

// Keyed in code-unit order like a QMap, and node-stable so a row can reuse its storefront's
// entry without looking it up again: reports hold years of rows, mostly grouped by storefront.
using Totals = std::map<QString, KeyTotals>;

StorefrontPerformance storefrontOf(const QString& key, const KeyTotals& totals,
                                   bool previousIsComplete) {
    return StorefrontPerformance{key, totals.search, totals.all, totals.previousSearch,
                                 previousIsComplete};
}

bool hasActivity(const PeriodTotals& totals) {
    return totals.impressions > 0 || totals.firstDownloads + totals.redownloads > 0 ||
           totals.proceeds != 0;
}

// Every calendar day from `first` to `last`; stops at a text that is no day string.
QStringList calendarDays(const QString& first, const QString& last) {
    QStringList days;
    QString day = first;
    while (!codePointLess(last, day)) {
        const std::optional<qint64> number = dayNumber(day);
        if (!number) {
            break;
        }
        days.append(day);
        day = dayString(*number + 1);
    }
    return days;
}

// One entry per day of `days`, empty where the figures have none.
QList<SearchDay> series(const QHash<QString, SearchDay>& figures, const QStringList& days) {
    QList<SearchDay> entries;
    entries.reserve(days.size());
    for (const QString& day : days) {
        SearchDay entry = figures.value(day);
        entry.date = day;
        entries.append(entry);
    }
    return entries;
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
    // Rows come grouped by day: a row on the same day as the one before it cannot move the
    // first or the last day seen.
    const QString* previousDate = nullptr;
    for (const DailyMetric& row : rows) {
        const bool sameDay = previousDate && *previousDate == row.date;
        previousDate = &row.date;
        if (row.impressions > 0 &&
            (!lastWithImpressions || codePointLess(*lastWithImpressions, row.date))) {
            lastWithImpressions = row.date;
        }
        if (sameDay) {
            continue;
        }
        if (!lastSeen || codePointLess(*lastSeen, row.date)) {
            lastSeen = row.date;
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
    KeyTotals& total = totals[allKey];
    const QString* lastTerritory = nullptr;
    KeyTotals* territoryTotals = nullptr;
    const QString* classifiedDate = nullptr;
    bool inWindow = false;
    bool inPrevious = false;
    for (const DailyMetric& row : rows) {
        if (!classifiedDate || *classifiedDate != row.date) {
            classifiedDate = &row.date;
            inWindow = dayWithin(row.date, start, end);
            inPrevious = !inWindow && dayWithin(row.date, previousStart, previousEnd);
        }
        const bool isSearch = row.source == DiscoverySource::search;
        if (!inWindow && !(isSearch && inPrevious)) {
            continue;
        }
        if (lastTerritory == nullptr || *lastTerritory != row.territory) {
            territoryTotals = &totals[row.territory];
            lastTerritory = &row.territory;
        }
        for (KeyTotals* key : {territoryTotals, &total}) {
            if (inWindow) {
                key->inWindow = true;
                key->all.add(row);
                if (isSearch) {
                    key->search.add(row);
                    SearchDay& day = key->days[row.date];
                    day.impressions += row.impressions;
                    day.downloads += row.firstDownloads + row.redownloads;
                    day.proceeds += row.proceeds;
                }
            } else {
                key->previousSearch.add(row);
            }
            if (territoryTotals == &total) {
                break;
            }
        }
    }
    const bool previousIsComplete = !codePointLess(previousStart, firstDate);

    QList<StorefrontPerformance> storefronts;
    for (const auto& [key, sums] : totals) {
        if (key != allKey && sums.inWindow && hasActivity(sums.all)) {
            storefronts.append(storefrontOf(key, sums, previousIsComplete));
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
    // Every storefront's series runs over the same days, worked out once.
    const QStringList seriesDays = calendarDays(seriesStart, end);
    QMap<QString, QList<SearchDay>> dailySearch;
    for (const auto& [key, sums] : totals) {
        if (!sums.days.isEmpty()) {
            dailySearch.insert(key, series(sums.days, seriesDays));
        }
    }

    return PerformanceReport{period,      PerformanceWindow{start, end, days},
                             firstDate,   end,
                             storefronts, storefrontOf(allKey, total, previousIsComplete),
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
