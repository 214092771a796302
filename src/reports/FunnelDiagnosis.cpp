/*
 * Explains in words how an app's search results perform in one storefront compared with all of
 * them. The checks follow a person's path: being seen, then downloading, then paying. The first
 * check that fails decides the diagnosis, so at most one problem is reported, and the healthy text
 * is what remains. Later checks lean on earlier ones, so their order matters.
 */
#include "reports/FunnelDiagnosis.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberFormats.h"

namespace vantora {

namespace {

QString periodText(PerformancePeriod period) {
    switch (period) {
    case PerformancePeriod::week:
        return QStringLiteral("the last 7 days");
    case PerformancePeriod::month:
        return QStringLiteral("the last 28 days");
    case PerformancePeriod::quarter:
        return QStringLiteral("the last 3 months");
    case PerformancePeriod::year:
        return QStringLiteral("the last year");
    }
    return {};
}

// A 28-day threshold scaled to the period, halves rounded away from zero.
qint64 scaled(PerformancePeriod period, double perMonth, qint64 least) {
    // With 7 days, 100 per 28 days becomes 25. For 10 the result is 2.5, rounded to 3, and a
    // `least` of 5 then raises it to 5, so short periods still need a meaningful number.
    const double value = std::round(periodDays(period) * perMonth / 28);
    return std::max(static_cast<qint64>(value), least);
}

double conversion(const PeriodTotals& totals) {
    // Redownloads count as well: 10 first downloads and 5 redownloads from 300 impressions give
    // 0.05. No impressions give 0 instead of a division by 0.
    return totals.impressions >= 1
               ? double(totals.firstDownloads + totals.redownloads) / double(totals.impressions)
               : 0.0;
}

double earningsPerDownload(const PeriodTotals& totals) {
    // Divides by first downloads only, unlike the conversion above, and gives 0 when there are
    // none.
    return totals.firstDownloads >= 1 ? totals.proceeds / double(totals.firstDownloads) : 0.0;
}

} // namespace

FunnelDiagnosis FunnelDiagnosis::make(const StorefrontPerformance& storefront,
                                      const StorefrontPerformance& overall, const QString& name,
                                      const std::optional<QString>& place, PerformancePeriod period,
                                      bool earnings) {
    const PeriodTotals& s = storefront.search;
    const PeriodTotals& o = overall.search;
    // The details use the place when one is given, while the titles keep to `name`.
    const QString where = place.value_or(name);
    const QString within = periodText(period);
    const double sConversion = conversion(s);
    const double oConversion = conversion(o);

    // Too few impressions make the ratios below unreliable, so this comes first. The threshold is
    // at least 1, which means the storefront's conversion is a real ratio once this check is
    // passed.
    if (s.impressions < scaled(period, 100, 1)) {
        QString detail = QStringLiteral("Your app showed up in ") + where +
                         QStringLiteral(" search results for ") + formatCount(s.impressions) +
                         QStringLiteral(" people in ") + within + u'.';
        // The added sentence needs a fifth of the main threshold: over 7 days that is 5 to 24
        // impressions. Below that, a conversion rate would say too little to mention.
        if (s.impressions >= scaled(period, 20, 1) && o.impressions >= 1 &&
            !(oConversion > sConversion)) {
            detail += QStringLiteral(" The few who see you download at ") +
                      formatPercent(sConversion) + QStringLiteral(", better than your ") +
                      formatPercent(oConversion) +
                      QStringLiteral(" average, so more visibility should pay off.");
        }
        detail += QStringLiteral(
            " Ranking for more searches is the fix, which is what the keyword plan is for.");
        return {Kind::notRanking, QStringLiteral("Few people see you in search in ") + name,
                detail};
    }

    // The storefront must fall clearly behind: with 5% overall, only a rate below 3% counts. An
    // overall rate of 0 offers nothing to compare with, so the check is passed over.
    if (o.impressions >= 1 && oConversion > 0 && sConversion < 0.6 * oConversion) {
        return {Kind::seenNotChosen, QStringLiteral("People see you in search but few download"),
                formatPercent(sConversion) + QStringLiteral(" of the ") +
                    formatCount(s.impressions) + QStringLiteral(" people who saw you in ") + where +
                    QStringLiteral(" search downloaded, against ") + formatPercent(oConversion) +
                    QStringLiteral(
                        " across all storefronts. Check that the title and subtitle match what "
                        "people search for here, then the icon and first screenshots.")};
    }

    const double sEarnings = earningsPerDownload(s);
    const double oEarnings = earningsPerDownload(o);
    // Runs only when the caller asks for earnings and the app earned something overall. It also
    // needs enough first downloads, and search earnings per download below 40% of the overall
    // figure: with $2.00 overall, under $0.80.
    if (earnings && overall.all.proceeds > 0 && s.firstDownloads >= scaled(period, 10, 5) &&
        o.firstDownloads >= 1 && oEarnings > 0 && sEarnings < 0.4 * oEarnings) {
        const QString downloads = QString::number(s.firstDownloads);
        // Proceeds of 0 or less get their own wording, so the text does not quote an average of
        // nothing or a negative one.
        QString detail = s.proceeds <= 0
                             ? QStringLiteral("None of the ") + downloads +
                                   QStringLiteral(" people who downloaded from ") + where +
                                   QStringLiteral(" search paid in ") + within
                             : QStringLiteral("Each of the ") + downloads +
                                   QStringLiteral(" downloads from ") + where +
                                   QStringLiteral(" search earned ") + formatDollars(sEarnings) +
                                   QStringLiteral(" on average");
        detail += QStringLiteral(", while a search download earns ") + formatDollars(oEarnings) +
                  QStringLiteral(
                      " across your storefronts. With this few downloads it can be chance; if it "
                      "holds, look at price or the paywall for this market rather than keywords.");
        return {Kind::noBuyers, QStringLiteral("Search brings downloads here but few buyers"),
                detail};
    }

    QString detail = formatPercent(sConversion) + QStringLiteral(" of the ") +
                     formatCount(s.impressions) + QStringLiteral(" people who saw you in ") +
                     where + QStringLiteral(" search downloaded");
    // Earnings are mentioned only when they are asked for and above 0; otherwise the sentence ends
    // with the download rate.
    if (earnings && s.firstDownloads >= 1 && sEarnings > 0) {
        detail += QStringLiteral(", and each download earned ") + formatDollars(sEarnings);
    }
    detail += QStringLiteral(". Ranking for more searches is the way to grow from here.");
    return {Kind::healthy, QStringLiteral("Search is working in ") + name, detail};
}

} // namespace vantora
