/*
 * Condenses finance data into the figures of one period ending on a chosen day. The build first
 * fixes the window, then works out what each product earns per purchase, and uses that to price
 * the subscriptions on the latest day with states. The same prices are applied to the day before
 * the window, so the two revenue figures can be compared. Sales, events and daily series are then
 * summed from the rows inside the window. Dates are handled as text and compared by code point.
 */
#include "reports/FinanceReport.h"

#include <algorithm>

#include <QMap>
#include <QSet>
#include <QStringList>

#include "platform/CNumber.h"
#include "platform/TextForms.h"
#include "platform/DayString.h"

namespace vantora {

namespace {

using TextForms::codePointLess;

// The sum of the values present; none when none is.
std::optional<double> sumOfMrr(const QList<ProductSummary>& products) {
    // Starts absent rather than at 0, so products without a known price can be told apart from
    // products that earn nothing.
    std::optional<double> sum;
    for (const ProductSummary& product : products) {
        if (product.mrr) {
            sum = sum.value_or(0) + *product.mrr;
        }
    }
    return sum;
}

qint64 activeOf(const QList<ProductSummary>& products) {
    qint64 active = 0;
    for (const ProductSummary& product : products) {
        active += product.active();
    }
    return active;
}

} // namespace

std::optional<double> monthlyFactor(const QString& duration) {
    // Empty parts are skipped, so extra spaces do no harm, but exactly a count and a unit must
    // remain: "Monthly" and "1 Month Trial" both give none.
    const QStringList pieces = duration.toLower().split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    const std::optional<double> count = CNumber::parse(pieces[0]);
    // Written as a negated test so that a count that is not a number is refused along with 0 and
    // negative ones.
    if (!count || !(*count > 0)) {
        return std::nullopt;
    }
    QString unit = pieces[1];
    // Only one "s" is dropped, which lets "week" and "weeks" share a branch.
    if (unit.endsWith(u's')) {
        unit.chop(1);
    }
    // The result multiplies a price per period into a price per month: "2 Weeks" gives 4.33 / 2,
    // about 2.17, and "1 Year" gives 1 / 12, about 0.083.
    if (unit == u"day") {
        return 30.416666666666668 / *count;
    }
    if (unit == u"week") {
        return 4.333333333333333 / *count;
    }
    if (unit == u"month") {
        return 1 / *count;
    }
    if (unit == u"year") {
        return 1 / (*count * 12);
    }
    return std::nullopt;
}

QList<ProductSummary> productSummaries(const std::optional<QString>& day,
                                       const QList<SubscriptionStateDay>& states,
                                       const FinanceReport::PurchaseMap& perPurchase) {
    QList<ProductSummary> products;
    if (!day) {
        return products;
    }
    for (const SubscriptionStateDay& state : states) {
        if (state.date != *day) {
            continue;
        }
        ProductSummary summary{state.product,    state.duration, state.paid,
                               state.cancelling, state.trials,   state.billingIssue};
        const auto found = perPurchase.constFind(state.product);
        // Without at least one recent purchase there is no average to take, so the price stays
        // absent and no revenue is worked out. This also avoids dividing by 0.
        if (found != perPurchase.constEnd() && found->purchases >= 1) {
            summary.proceedsPerPeriod = found->proceeds / double(found->purchases);
        }
        const std::optional<double> factor = monthlyFactor(state.duration);
        if (summary.proceedsPerPeriod && factor) {
            // For example, 10 purchases that earned 70 give 7 per period; with 20 active
            // subscriptions of "1 Year" that makes 7 * 20 / 12, about 11.67 a month.
            summary.mrr = *summary.proceedsPerPeriod * double(summary.active()) * *factor;
        }
        products.append(summary);
    }
    // A stable sort keeps products that tie on both figures in the order of `states`.
    std::stable_sort(products.begin(), products.end(),
                     [](const ProductSummary& a, const ProductSummary& b) {
                         const double aMrr = a.mrr.value_or(0);
                         const double bMrr = b.mrr.value_or(0);
                         if (aMrr != bMrr) {
                             return aMrr > bMrr;
                         }
                         return a.active() > b.active();
                     });
    return products;
}

std::optional<FinanceReport> FinanceReport::build(const FinanceData& data, PerformancePeriod period,
                                                  const std::optional<QString>& endDay) {
    // At least one row must exist from here on, because the earliest and latest dates below are
    // read without a check.
    if (data.isEmpty()) {
        return std::nullopt;
    }

    QStringList dates;
    for (const SubscriptionStateDay& row : data.states) {
        dates.append(row.date);
    }
    for (const SalesDay& row : data.sales) {
        dates.append(row.date);
    }
    for (const SubscriptionActivityDay& row : data.activity) {
        dates.append(row.date);
    }
    const auto [smallest, largest] =
        std::minmax_element(dates.cbegin(), dates.cend(),
                            [](const QString& a, const QString& b) { return codePointLess(a, b); });

    FinanceReport report;
    report.period = period;
    report.firstDate = *smallest;
    const QString end = endDay.value_or(*largest);
    const int days = periodDays(period);
    // Both ends belong to the window, hence one day less: 7 days ending on the 10th start on the
    // 4th.
    const QString start = shiftedDay(end, -(days - 1));
    report.window = PerformanceWindow{start, end, days};

    // The per-purchase earnings look at a fixed 90 days, whatever the period.
    const QString recentStart = shiftedDay(end, -89);
    PurchaseMap perPurchase;
    for (const SalesDay& row : data.sales) {
        // A row with no purchases is left out together with its proceeds, so the average rests
        // only on rows that count in both of its parts.
        if (row.purchases >= 1 && dayWithin(row.date, recentStart, end)) {
            PurchaseTotals& totals = perPurchase[row.product];
            totals.proceeds += row.proceeds;
            totals.purchases += row.purchases;
        }
    }

    QSet<QString> stateDates;
    for (const SubscriptionStateDay& row : data.states) {
        stateDates.insert(row.date);
        // Keeps the latest date that is not after the end. States recorded later are ignored, so
        // an earlier end day shows the products as they stood then.
        if (!codePointLess(end, row.date) &&
            (!report.stateDate || codePointLess(*report.stateDate, row.date))) {
            report.stateDate = row.date;
        }
    }
    report.products = productSummaries(report.stateDate, data.states, perPurchase);
    report.mrr = sumOfMrr(report.products);

    const QString dayBefore = shiftedDay(start, -1);
    // Without states on exactly that day both previous figures stay absent instead of becoming 0.
    // The same `perPurchase` is used for both days, so a difference in revenue comes from the
    // subscriptions and not from a change in price.
    if (stateDates.contains(dayBefore)) {
        const QList<ProductSummary> previous =
            productSummaries(dayBefore, data.states, perPurchase);
        report.previousMRR = sumOfMrr(previous);
        report.previousActive = activeOf(previous);
    }

    QHash<QString, double> proceedsByDay;
    // An ordered map, so that storefronts with equal proceeds end up in alphabetical order after
    // the stable sort below.
    QMap<QString, TerritoryTotals> byTerritory;
    for (const SalesDay& row : data.sales) {
        // Comes before the window test on purpose, as this date covers all sales rows and not just
        // those of the period.
        if (!report.salesFirstDate || codePointLess(row.date, *report.salesFirstDate)) {
            report.salesFirstDate = row.date;
        }
        if (!dayWithin(row.date, start, end)) {
            continue;
        }
        report.purchases += row.purchases;
        report.proceeds += row.proceeds;
        report.sales += row.sales;
        proceedsByDay[row.date] += row.proceeds;
        TerritoryTotals& territory = byTerritory[row.territory];
        territory.territory = row.territory;
        territory.proceeds += row.proceeds;
        territory.purchases += row.purchases;
    }

    report.activity = SubscriptionActivityDay{end, QStringLiteral("all")};
    for (const SubscriptionActivityDay& row : data.activity) {
        if (dayWithin(row.date, start, end)) {
            report.activity.add(row);
        }
    }

    QHash<QString, qint64> activeByDay;
    for (const SubscriptionStateDay& row : data.states) {
        if (dayWithin(row.date, start, end)) {
            // A day gets an entry only if it has a state row, which lets the walk below tell "no
            // states" from a count of 0.
            activeByDay[row.date] += row.paid + row.cancelling;
        }
    }

    // The walk stops at a text that is no day string, so it always ends.
    QString day = codePointLess(start, report.firstDate) ? report.firstDate : start;
    while (!codePointLess(end, day)) {
        // A day without sales is charted as 0, while a day without states is left out of the
        // active series.
        report.dailyProceeds.append(DayValue{day, proceedsByDay.value(day)});
        const auto active = activeByDay.constFind(day);
        if (active != activeByDay.constEnd()) {
            report.dailyActive.append(DayValue{day, double(*active)});
        }
        const std::optional<qint64> number = dayNumber(day);
        if (!number) {
            break;
        }
        day = dayString(*number + 1);
    }

    report.territories = byTerritory.values();
    std::stable_sort(
        report.territories.begin(), report.territories.end(),
        [](const TerritoryTotals& a, const TerritoryTotals& b) { return a.proceeds > b.proceeds; });
    return report;
}

qint64 FinanceReport::activeSubscriptions() const {
    return activeOf(products);
}

bool FinanceReport::operator==(const FinanceReport& other) const {
    return window == other.window && products == other.products && proceeds == other.proceeds &&
           mrr == other.mrr;
}

} // namespace vantora
