#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "reports/FinanceData.h"
#include "reports/PerformancePeriod.h"
#include "reports/PerformanceWindow.h"
#include "reports/ProductSummary.h"

namespace vantora {

// An app's earnings, purchases and subscription events in one period, with its subscription
// products and their monthly recurring revenue on the latest day with subscription states.
struct FinanceReport {
    // One point of a daily chart.
    struct DayValue {
        QString date;
        double value = 0;

        bool operator==(const DayValue& other) const = default;
    };

    struct TerritoryTotals {
        // Lower case.
        QString territory;
        double proceeds = 0;
        qint64 purchases = 0;

        bool operator==(const TerritoryTotals& other) const = default;
    };

    // What a product's sales earned over the 90 days up to the end, by product.
    struct PurchaseTotals {
        double proceeds = 0;
        qint64 purchases = 0;
    };
    using PurchaseMap = QHash<QString, PurchaseTotals>;

    PerformancePeriod period = PerformancePeriod::week;
    PerformanceWindow window;
    // The earliest day of the whole finance data.
    QString firstDate;
    // The earliest day of any sales row.
    std::optional<QString> salesFirstDate;
    // The latest day with subscription states not after the window's end.
    std::optional<QString> stateDate;
    // The products on `stateDate`, those earning most a month first.
    QList<ProductSummary> products;
    std::optional<double> mrr;
    // On the day before the window, when states were recorded that day.
    std::optional<double> previousMRR;
    std::optional<qint64> previousActive;
    // Sums of the window's sales rows.
    double proceeds = 0;
    double sales = 0;
    qint64 purchases = 0;
    // The window's subscription events, dated its end, product "all".
    SubscriptionActivityDay activity;
    // Every day from the later of the window's start and `firstDate` to its end.
    QList<DayValue> dailyProceeds;
    // Only the days of the window with subscription states.
    QList<DayValue> dailyActive;
    // The window's sales by storefront, largest proceeds first.
    QList<TerritoryTotals> territories;

    // None when the data holds no rows at all. Without an end day the window ends on the latest
    // day of the data.
    static std::optional<FinanceReport> build(const FinanceData& data, PerformancePeriod period,
                                              const std::optional<QString>& end = std::nullopt);

    // Paid and cancelling subscriptions of every product.
    qint64 activeSubscriptions() const;

    // Compares the window, the products, the proceeds and the recurring revenue only.
    bool operator==(const FinanceReport& other) const;
};

// Billing periods per month of a duration such as "1 Month", "2 Weeks" or "1 Year"; none for
// any other shape, a count that is not above 0 or another unit.
std::optional<double> monthlyFactor(const QString& duration);

// The products of one day's states with their earnings, sorted by monthly recurring revenue
// (absent as 0), then by active subscriptions, both largest first; empty without a day.
QList<ProductSummary> productSummaries(const std::optional<QString>& day,
                                       const QList<SubscriptionStateDay>& states,
                                       const FinanceReport::PurchaseMap& perPurchase);

} // namespace vantora
