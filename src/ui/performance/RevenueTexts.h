#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "reports/FinanceReport.h"
#include "ui/kit/MetricStrip.h"
#include "ui/kit/TrendChartMath.h"

namespace vantora {

// One storefront of the earnings table.
struct TerritoryRow {
    QString territory;
    QString name;
    double proceeds = 0;
    qint64 purchases = 0;
};

enum class TerritoryColumn { name, proceeds, purchases };

// The Revenue page's sentences, cards and rows, worked out from one finance report.
struct RevenueTexts {
    static constexpr int fewTerritories = 10;

    // The sales reports begin after the period's first day.
    static bool startsLate(const FinanceReport& report);
    static QString firstShownDay(const FinanceReport& report);
    // "since Mar 3", or "in the last 28 days".
    static QString periodPhrase(const FinanceReport& report, PerformancePeriod period);
    static QString status(bool syncing, const std::optional<QString>& failure,
                          const FinanceReport& report);
    static QString summary(const QString& brand, const FinanceReport& report, PerformancePeriod period);
    static QList<Metric> metrics(const FinanceReport& report, PerformancePeriod period);
    // Earnings per day, or per run of seven days, from the first day the sales reports cover.
    static QList<TrendPoint> earningsPoints(const FinanceReport& report, bool weekly);
    static QList<TrendPoint> activePoints(const FinanceReport& report);
    // Whether the reports Apple still owes leave nothing to show yet.
    static bool pending(bool hasPendingEntry, bool hasFinance, const QStringList& pendingReports);

    static QList<TerritoryRow> territories(const FinanceReport& report);
    static QList<TerritoryRow> sorted(QList<TerritoryRow> rows, TerritoryColumn column, bool ascending);
    static int shownTerritories(int rows, bool showAll);
    static std::optional<QString> showAllTitle(int rows, bool showAll);

    static QString plansInfo(const FinanceReport& report);
    // The cells of a plan's row after its name: paying, won't renew, trials, per period, monthly.
    static QStringList planCells(const ProductSummary& product);
    static QList<Metric> activity(const FinanceReport& report);
};

} // namespace vantora
