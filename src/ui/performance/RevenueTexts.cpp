/*
 * Turns a finance report into the sentences, metrics, chart points and table rows of a revenue
 * page. The functions work from their arguments and touch no widgets. Several of them share
 * startsLate, so the wording, the first day shown and the earnings chart agree on where sales data
 * begins. Figures that are absent become a dash, a missing note or a left-out metric, rather than
 * a zero that would read as a measured value.
 */
#include "ui/performance/RevenueTexts.h"

#include <algorithm>
#include <cmath>

#include <QTimeZone>

#include "model/Storefront.h"
#include "platform/DayString.h"
#include "platform/NumberFormats.h"
#include "ui/performance/PeriodPhrases.h"
#include "ui/kit/ShortDayText.h"

namespace vantora {

namespace {

const QString& revenueDash() {
    static const QString dash = QStringLiteral("\u2013");
    return dash;
}

// The day number counts days from 1 January 1970, so number 1 becomes 86400 seconds, midnight UTC
// on 2 January 1970. UTC keeps the steps between days equal, with no shift for daylight saving. A
// day that cannot be read becomes 1 January of year 1, which keeps the point and sorts it before
// real dates.
QDateTime revenueDate(const QString& day) {
    const std::optional<qint64> number = dayNumber(QStringView(day));
    return number ? QDateTime::fromSecsSinceEpoch(*number * 86400, QTimeZone::utc())
                  : QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

} // namespace

// True when the sales data begins after the window does. The days are compared as stored, so their
// order must match the order of dates. Equal days give false, as does a report with no first sales
// day; callers may therefore dereference salesFirstDate once this is true.
bool RevenueTexts::startsLate(const FinanceReport& report) {
    return report.salesFirstDate && report.window.start < *report.salesFirstDate;
}

QString RevenueTexts::firstShownDay(const FinanceReport& report) {
    return startsLate(report) ? *report.salesFirstDate : report.window.start;
}

// A window reaching back before the first sales day is described by that day, so the sentence does
// not claim figures for the full period.
QString RevenueTexts::periodPhrase(const FinanceReport& report, PerformancePeriod period) {
    if (startsLate(report)) {
        return QStringLiteral("since ") + shortDayText(*report.salesFirstDate);
    }
    return QStringLiteral("in ") + PeriodPhrases::last(period);
}

QString RevenueTexts::status(bool syncing, const std::optional<QString>& failure,
                             const FinanceReport& report) {
    // A running sync hides an earlier failure, and a failure hides the date range, so the line
    // tells of one thing at a time.
    if (syncing) {
        return QStringLiteral("Updating from App Store Connect\u2026");
    }
    if (failure) {
        return QStringLiteral("Last update failed: ") + *failure;
    }
    return QStringLiteral("%1 to %2 \u00b7 Apple's estimates in US dollars, after commission")
        .arg(shortDayText(firstShownDay(report)), shortDayText(report.window.end));
}

QString RevenueTexts::summary(const QString& brand, const FinanceReport& report,
                              PerformancePeriod period) {
    const QString phrase = periodPhrase(report, period);
    // The sentence about monthly income needs both a product and a known monthly figure. Without
    // either, the summary falls back to earnings and purchases.
    if (!report.products.isEmpty() && report.mrr) {
        const qint64 subscribers = report.activeSubscriptions();
        return QStringLiteral("%1 brings in about %2 a month from %3 paying subscriber%4, and earned %5 %6.")
            .arg(brand, formatDollars(*report.mrr), formatCount(subscribers),
                 subscribers == 1 ? QString() : QStringLiteral("s"), formatDollars(report.proceeds), phrase);
    }
    // The fourth marker sits directly after the noun and takes the plural ending: 1 gives "1
    // purchase", while 0 and 2 give "purchases".
    return QStringLiteral("%1 earned %2 from %3 purchase%4 %5.")
        .arg(brand, formatDollars(report.proceeds), formatCount(report.purchases),
             report.purchases == 1 ? QString() : QStringLiteral("s"), phrase);
}

QList<Metric> RevenueTexts::metrics(const FinanceReport& report, PerformancePeriod period) {
    QList<Metric> metrics;
    if (!report.products.isEmpty()) {
        // The comparison needs both figures and an earlier one above zero, since the trend divides
        // by it. A rise from 100 to 120 gives 0.2, and a fall to 80 gives -0.2.
        const bool compares = report.mrr && report.previousMRR && *report.previousMRR > 0;
        Metric mrr{QStringLiteral("Monthly recurring revenue"),
                   report.mrr ? formatDollars(*report.mrr) : revenueDash(),
                   compares ? QStringLiteral("vs %1, estimated").arg(PeriodPhrases::ago(period))
                            : QStringLiteral("estimated"),
                   std::nullopt,
                   QStringLiteral("Estimated: each plan's active subscriptions times what it earned "
                                  "per purchase over the last 90 days")};
        if (compares) {
            mrr.trend = (*report.mrr - *report.previousMRR) / *report.previousMRR;
        }
        metrics.append(mrr);
        qint64 cancelling = 0;
        qint64 trials = 0;
        qint64 billing = 0;
        for (const ProductSummary& product : report.products) {
            cancelling += product.cancelling;
            trials += product.trials;
            billing += product.billingIssue;
        }
        metrics.append({QStringLiteral("Paying subscribers"), formatCount(report.activeSubscriptions()),
                        cancelling > 0 ? QStringLiteral("%1 won't renew").arg(cancelling)
                                       : QStringLiteral("all renewing"),
                        std::nullopt, std::nullopt});
        // The note on billing problems appears only from one affected subscription up.
        metrics.append({QStringLiteral("Trials running"), formatCount(trials),
                        billing >= 1 ? std::optional<QString>(QStringLiteral("%1 with billing problems").arg(billing))
                                     : std::nullopt,
                        std::nullopt, std::nullopt});
    }
    metrics.append({QStringLiteral("Earned"), formatDollars(report.proceeds),
                    report.sales > 0 ? std::optional<QString>(formatDollars(report.sales) +
                                                              QStringLiteral(" paid by customers"))
                                     : std::nullopt,
                    std::nullopt, std::nullopt});
    const SubscriptionActivityDay& activity = report.activity;
    // At least one started trial is required, which also keeps the division below from dividing by
    // zero.
    if (activity.trialStarts >= 1) {
        // The counts are turned into doubles because integer division would drop the fraction. The
        // share is capped at 1.0: 3 conversions of 4 starts give 0.75, while 5 of 4 would give
        // 1.25 and is shown as 1.0.
        const double paid = std::min(double(activity.trialConversions) / double(activity.trialStarts), 1.0);
        metrics.append({QStringLiteral("Trials that paid"), formatPercent(paid),
                        QStringLiteral("%1 of %2 trials").arg(activity.trialConversions).arg(activity.trialStarts),
                        std::nullopt, std::nullopt});
    }
    return metrics;
}

QList<TrendPoint> RevenueTexts::earningsPoints(const FinanceReport& report, bool weekly) {
    QList<FinanceReport::DayValue> days;
    // Days before the first sales day are dropped, so the chart does not open with days that had
    // no data.
    for (const FinanceReport::DayValue& day : report.dailyProceeds) {
        if (!startsLate(report) || day.date >= *report.salesFirstDate) {
            days.append(day);
        }
    }
    QList<TrendPoint> points;
    const qsizetype step = weekly ? 7 : 1;
    // Each point sums up to seven days in weekly mode and carries the date of its first day. Ten
    // days give two points, days 1 to 7 and days 8 to 10; the short last group is not scaled up,
    // so it can look lower than the others. An empty list gives no points.
    for (qsizetype start = 0; start < days.size(); start += step) {
        double sum = 0;
        for (qsizetype i = start; i < std::min(days.size(), start + step); ++i) {
            sum += days[i].value;
        }
        points.append({revenueDate(days[start].date), sum});
    }
    return points;
}

QList<TrendPoint> RevenueTexts::activePoints(const FinanceReport& report) {
    QList<TrendPoint> points;
    for (const FinanceReport::DayValue& day : report.dailyActive) {
        points.append({revenueDate(day.date), day.value});
    }
    return points;
}

// The page counts as waiting when either the entry or the finance data is missing. With both
// present it waits only while all three reports are pending, so one delivered report is enough to
// end the wait.
bool RevenueTexts::pending(bool hasPendingEntry, bool hasFinance, const QStringList& pendingReports) {
    if (!hasPendingEntry || !hasFinance) {
        return true;
    }
    return pendingReports.contains(QStringLiteral("App Store Purchases Standard")) &&
           pendingReports.contains(QStringLiteral("App Store Subscription State Report Standard")) &&
           pendingReports.contains(QStringLiteral("App Store Subscription Event Report Standard"));
}

QList<TerritoryRow> RevenueTexts::territories(const FinanceReport& report) {
    QList<TerritoryRow> rows;
    for (const FinanceReport::TerritoryTotals& totals : report.territories) {
        rows.append({totals.territory, storefrontForCode(totals.territory).name(), totals.proceeds,
                     totals.purchases});
    }
    return rows;
}

QList<TerritoryRow> RevenueTexts::sorted(QList<TerritoryRow> rows, TerritoryColumn column, bool ascending) {
    // The sort is stable, so rows with equal values keep the order they came in. Descending order
    // uses its own strict comparison; negating the ascending one would call equal rows smaller
    // than each other, which std::stable_sort does not allow.
    std::stable_sort(rows.begin(), rows.end(), [&](const TerritoryRow& a, const TerritoryRow& b) {
        switch (column) {
        case TerritoryColumn::name: {
            // Names are compared by the rules of the user's locale, so accented letters fall where
            // a reader expects them.
            const int order = QString::localeAwareCompare(a.name, b.name);
            return ascending ? order < 0 : order > 0;
        }
        case TerritoryColumn::proceeds:
            return ascending ? a.proceeds < b.proceeds : a.proceeds > b.proceeds;
        case TerritoryColumn::purchases:
            break;
        }
        return ascending ? a.purchases < b.purchases : a.purchases > b.purchases;
    });
    return rows;
}

int RevenueTexts::shownTerritories(int rows, bool showAll) {
    // The list is cut only when it has more rows than fewTerritories. If that were 8, then 8 rows
    // would all be shown and 9 would be cut to 8 until the user asks for all.
    return showAll || rows < fewTerritories + 1 ? rows : fewTerritories;
}

std::optional<QString> RevenueTexts::showAllTitle(int rows, bool showAll) {
    // This is the same limit as in shownTerritories, so a button title exists only when there are
    // rows to hide. Change both together.
    if (rows < fewTerritories + 1) {
        return std::nullopt;
    }
    return showAll ? QStringLiteral("Show Few") : QStringLiteral("Show All %1").arg(rows);
}

QString RevenueTexts::plansInfo(const FinanceReport& report) {
    return QStringLiteral("Subscribers on %1. Earns per period is the average Apple paid you per "
                          "purchase of the plan over the last 90 days, which already reflects "
                          "regional prices and intro offers. Monthly value turns that into a "
                          "monthly amount for the active subscribers.")
        .arg(report.stateDate ? shortDayText(*report.stateDate) : QStringLiteral("the last day with data"));
}

// The order of the cells is the order of the table's columns. Subscribers who are cancelling still
// count in the first cell: 40 paid and 5 cancelling show 45, then 5. The next two cells show a
// dash for zero, and the last two show one when the amount is unknown.
QStringList RevenueTexts::planCells(const ProductSummary& product) {
    return {formatCount(product.paid + product.cancelling),
            product.cancelling > 0 ? formatCount(product.cancelling) : revenueDash(),
            product.trials > 0 ? formatCount(product.trials) : revenueDash(),
            product.proceedsPerPeriod ? formatDollars(*product.proceedsPerPeriod) : revenueDash(),
            product.mrr ? formatDollars(*product.mrr) : revenueDash()};
}

QList<Metric> RevenueTexts::activity(const FinanceReport& report) {
    const SubscriptionActivityDay& a = report.activity;
    QList<Metric> metrics;
    metrics.append({QStringLiteral("Trials started"), formatCount(a.trialStarts), std::nullopt, std::nullopt, std::nullopt});
    metrics.append({QStringLiteral("Became paid"), formatCount(a.trialConversions), std::nullopt, std::nullopt, std::nullopt});
    // This row and the payment problems row appear only when there is something to count; the
    // other rows stay even at zero.
    if (a.paidStarts >= 1) {
        metrics.append({QStringLiteral("Paid without a trial"), formatCount(a.paidStarts), std::nullopt, std::nullopt, std::nullopt});
    }
    metrics.append({QStringLiteral("Renewals"), formatCount(a.renewals), std::nullopt, std::nullopt, std::nullopt});
    // Both kinds of churn are added into one figure: 7 voluntary and 2 involuntary show as 9.
    metrics.append({QStringLiteral("Stopped subscribing"), formatCount(a.voluntaryChurn + a.involuntaryChurn),
                    std::nullopt, std::nullopt, std::nullopt});
    if (a.billingIssues >= 1) {
        metrics.append({QStringLiteral("Payment problems"), formatCount(a.billingIssues),
                        a.recoveries >= 1 ? std::optional<QString>(QStringLiteral("%1 recovered").arg(a.recoveries))
                                          : std::nullopt,
                        std::nullopt, std::nullopt});
    }
    return metrics;
}

} // namespace vantora
