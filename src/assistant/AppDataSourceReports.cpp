/*
 * Builds the performance and revenue answers from the App Store Connect reports, along with the
 * period choice and the JSON shapes they share. Both answers follow one path: check that reports
 * are reachable, load the app's performance file, snap the requested days to a supported period,
 * fetch the report for it and convert its rows. The load precedes the report request, and a
 * missing report yields an answer with a reason instead of zeros. Figures that cannot be computed
 * are left empty, so a reader can tell them from a real zero.
 */
#include "assistant/AppDataSource.h"

#include <cmath>
#include <cstdlib>

#include "assistant/MCPSchema.h"
#include "assistant/ReportsAccess.h"
#include "reports/PeriodTotals.h"
#include "reports/ProductSummary.h"
#include "reports/StorefrontPerformance.h"

namespace vantora {

namespace {

// Both caps bound the answer's length; the totals come from the report itself, so cutting rows
// does not change them.
constexpr qsizetype storefrontRows = 15;
constexpr qsizetype topStorefronts = 10;

// Rounds to two decimals, so 3.14159 becomes 3.14. JSON has no way to write NaN or infinity, so
// those become 0.
double money(double value) {
    return std::isfinite(value) ? std::round(value * 100) / 100 : 0;
}

// Unlike money(), an absent or non-finite amount stays empty here, which keeps "not known" apart
// from an amount of 0.
JSONValue optionalMoney(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? JSONValue(money(*value)) : JSONValue();
}

JSONValue windowJSON(const PerformanceWindow& window) {
    return jsonObject({{"start", window.start}, {"end", window.end}});
}

} // namespace

JSONValue AppDataSource::unavailable(const QString& reason) {
    return jsonObject({{"available", false}, {"reason", reason}});
}

// Starts from the week and moves on only when a longer period is strictly nearer, so a tie keeps
// the shorter one. For 59 days, 28 and 90 are both 31 away and 28 stays; 60 days gives 90. Zero
// and negative requests end at 7.
PerformancePeriod AppDataSource::nearestPeriod(qint64 days) {
    PerformancePeriod nearest = PerformancePeriod::week;
    // Saturated so that no request, however large, overflows the distance.
    const qint64 wanted = std::clamp<qint64>(days, -100000, 100000);
    for (const PerformancePeriod period :
         {PerformancePeriod::month, PerformancePeriod::quarter, PerformancePeriod::year}) {
        if (std::llabs(wanted - qint64(period)) < std::llabs(wanted - qint64(nearest))) {
            nearest = period;
        }
    }
    return nearest;
}

// Conversion is all downloads, repeated ones included, over impressions, as a fraction with four
// decimals: 37 downloads from 1200 impressions give 0.0308. Below one impression it stays empty,
// which also avoids dividing by zero.
JSONValue AppDataSource::funnelTotals(const PeriodTotals& totals) {
    const qint64 downloads = totals.firstDownloads + totals.redownloads;
    const JSONValue conversion =
        totals.impressions >= 1
            ? JSONValue(std::round(double(downloads) / double(totals.impressions) * 10000) / 10000)
            : JSONValue();
    return jsonObject({{"impressions", JSONValue(totals.impressions)},
                       {"product_page_views", JSONValue(totals.pageViews)},
                       {"downloads", JSONValue(downloads)},
                       {"first_downloads", JSONValue(totals.firstDownloads)},
                       {"redownloads", JSONValue(totals.redownloads)},
                       {"conversion", conversion},
                       {"proceeds", money(totals.proceeds)},
                       {"purchases", JSONValue(totals.purchases)},
                       {"trial_starts", JSONValue(totals.trialStarts)},
                       {"trial_conversions", JSONValue(totals.trialConversions)}});
}

JSONValue AppDataSource::performance(const QString& appId, qint64 days) const {
    if (!m_reports) {
        return unavailable(
            QStringLiteral("Connect App Store Connect in Vantora \u2192 Settings to read "
                           "performance."));
    }
    m_reports->loadPerformanceFile(appId);
    const PerformancePeriod period = nearestPeriod(days);
    const std::optional<PerformanceReport> report = m_reports->performanceReport(appId, period);
    // Being connected without a report means the figures have yet to arrive; not connected, the
    // user has to act. The two cases therefore get different reasons.
    if (!report) {
        return unavailable(m_reports->isConnected()
                               ? QStringLiteral("No App Store Connect analytics for this app yet. "
                                                "Apple produces reports a day or two after Vantora "
                                                "asks for them.")
                               : QStringLiteral("Connect App Store Connect in Vantora \u2192 "
                                                "Settings to read performance."));
    }
    JSONValue::Array storefronts;
    // Takes the first rows in the order the report gives them, since nothing is sorted here; mid()
    // copes with a list shorter than the cap.
    for (const StorefrontPerformance& row : report->storefronts.mid(0, storefrontRows)) {
        storefronts.append(jsonObject({{"storefront", row.territory},
                                       {"all", funnelTotals(row.all)},
                                       {"search", funnelTotals(row.search)}}));
    }
    // "period_days" is the period actually used, which can differ from the days asked for.
    // "partial" is true when the window opens before the first day with data: a window from March
    // 1 with data from March 10 covers only part of its period.
    return jsonObject(
        {{"available", true},
         {"period_days", JSONValue(qint64(period))},
         {"window", windowJSON(report->window)},
         {"data_from", report->firstDate},
         {"data_to", report->lastDate},
         {"partial", report->window.start < report->firstDate},
         {"total", jsonObject({{"all", funnelTotals(report->total.all)},
                               {"search", funnelTotals(report->total.search)},
                               {"previous_search", funnelTotals(report->total.previousSearch)}})},
         {"storefronts", storefronts}});
}

// One reason serves both the absent reports and the absent finance report, so the caller cannot
// tell the two apart from the answer.
JSONValue AppDataSource::revenue(const QString& appId, qint64 days) const {
    const QString missing = QStringLiteral("No sales or subscription reports for this app yet.");
    if (!m_reports) {
        return unavailable(missing);
    }
    m_reports->loadPerformanceFile(appId);
    const PerformancePeriod period = nearestPeriod(days);
    const std::optional<FinanceReport> report = m_reports->financeReport(appId, period);
    if (!report) {
        return unavailable(missing);
    }
    JSONValue::Array products;
    // Products are listed without a cap, unlike the territories below.
    for (const ProductSummary& product : report->products) {
        products.append(jsonObject({{"product", product.product},
                                    {"duration", product.duration},
                                    {"paid", JSONValue(product.paid)},
                                    {"trials", JSONValue(product.trials)},
                                    {"cancelling", JSONValue(product.cancelling)},
                                    {"mrr", optionalMoney(product.mrr)}}));
    }
    JSONValue::Array territories;
    for (const FinanceReport::TerritoryTotals& row : report->territories.mid(0, topStorefronts)) {
        territories.append(jsonObject({{"storefront", row.territory},
                                       {"proceeds", money(row.proceeds)},
                                       {"purchases", JSONValue(row.purchases)}}));
    }
    // Proceeds and sales are always numbers, while both "mrr" fields stay empty when the report
    // has no value for them.
    return jsonObject({{"available", true},
                       {"period_days", JSONValue(qint64(period))},
                       {"window", windowJSON(report->window)},
                       {"proceeds", money(report->proceeds)},
                       {"sales", money(report->sales)},
                       {"purchases", JSONValue(report->purchases)},
                       {"mrr", optionalMoney(report->mrr)},
                       {"previous_mrr", optionalMoney(report->previousMRR)},
                       {"products", products},
                       {"top_storefronts", territories}});
}

} // namespace vantora
