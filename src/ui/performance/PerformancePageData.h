#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "reports/FunnelDiagnosis.h"
#include "reports/PerformanceReport.h"
#include "reports/SearchDay.h"
#include "reports/StorefrontPerformance.h"
#include "ui/performance/StorefrontRows.h"

namespace vantora {

// Which figures the Performance page shows: the app's storefront, or all storefronts together.
enum class PerformanceScope { storefront, all };

// One metric card of the Performance page, its texts already written.
struct PerformanceCard {
    QString label;
    QString value;
    std::optional<QString> note;

    bool operator==(const PerformanceCard& other) const = default;
};

// The change of impressions against the period before, as the first card shows it.
struct PerformanceComparison {
    double change = 0;
    QString text;
    bool operator==(const PerformanceComparison& other) const = default;
};

// Everything the Performance page shows of one report in one scope, worked out away from any
// widget so that it can be built and checked on its own.
struct PerformancePageData {
    PerformanceScope scope = PerformanceScope::storefront;
    PerformancePeriod period = PerformancePeriod::month;
    QString storefrontCode;
    QString nameInSentence;
    QString plainName;
    std::optional<StorefrontPerformance> focused;
    QList<SearchDay> days;
    std::optional<QString> lede;
    QList<PerformanceCard> cards;
    std::optional<PerformanceComparison> comparison;
    QList<double> impressionSpark;
    QList<double> rateSpark;
    bool showsCharts = false;
    bool weekly = false;
    std::optional<FunnelDiagnosis> diagnosis;
    QList<StorefrontFigures> rows;

    static PerformancePageData build(const PerformanceReport& report, PerformanceScope scope,
                                     const QString& storefront);

    // "Search brings 12% of your United States downloads, 3.4% of people who see you there
    // download."; `place` is empty for all storefronts.
    static QString ledeText(const StorefrontPerformance& focused, const QString& place);
    // Day series grouped for the small charts: every day below 61 days, else runs of 7 days.
    static QList<double> impressionSeries(const QList<SearchDay>& days);
    static QList<double> rateSeries(const QList<SearchDay>& days);
    static std::optional<PerformanceComparison> comparisonOf(const StorefrontPerformance& focused,
                                                             PerformancePeriod period);
    // The header's subtitle for a sync state (`failure` set when the last sync failed).
    static QString subtitle(bool syncing, const std::optional<QString>& failure,
                            const PerformanceReport& report);
    static QString info(const PerformanceReport& report);
    // Whether the report's total shows any App Store activity at all.
    static bool hasActivity(const PerformanceReport& report);
};

// The bars of the search charts: the days themselves, or runs of seven days dated by their first.
QList<SearchDay> searchBuckets(const QList<SearchDay>& days, bool weekly);

} // namespace vantora
