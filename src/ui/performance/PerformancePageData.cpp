/*
 * Works out the texts, numbers and series of the Performance page from a finished report. build()
 * is the entry: it settles the storefront's names, picks the figures to focus on and then fills
 * the cards, comparison, sparklines and diagnosis, mostly through the helpers above it. If the
 * report has no figures for the storefront it stops early, and the page reads that from an empty
 * focused. Apart from a cached dash text, nothing is kept between calls.
 */
#include "ui/performance/PerformancePageData.h"

#include <algorithm>

#include "model/Storefront.h"
#include "platform/NumberFormats.h"
#include "ui/performance/PeriodPhrases.h"
#include "ui/kit/ShortDayText.h"

namespace vantora {

namespace {

// Series of this many days or more are drawn by week in the small charts.
constexpr qsizetype pageDataWeeklyFrom = 61;
// With fewer earlier impressions than this, a small change would read as a huge one, so no
// comparison is made: going from 2 to 6 would count as a rise of 200%.
constexpr qint64 pageDataComparisonFloor = 20;

qint64 pageDataDownloads(const PeriodTotals& totals) {
    return totals.firstDownloads + totals.redownloads;
}

const QString& pageDataDash() {
    static const QString dash = QStringLiteral("\u2013");
    return dash;
}

// Index ranges of the small charts' groups.
QList<std::pair<qsizetype, qsizetype>> pageDataGroups(qsizetype count) {
    // 60 days give 60 groups of one; 61 days give nine groups, eight of 7 days and a last one of
    // 5. The end is exclusive and clamped to count, and a count of zero gives no groups.
    QList<std::pair<qsizetype, qsizetype>> groups;
    const qsizetype step = count < pageDataWeeklyFrom ? 1 : 7;
    for (qsizetype start = 0; start < count; start += step) {
        groups.append({start, std::min(count, start + step)});
    }
    return groups;
}

} // namespace

// A non-empty place must end with a space, because it is set directly before the next word:
// "United States " gives "your United States downloads", an empty one "your downloads". Without
// first downloads there is no share to divide, so the sentence opens with the impressions instead.
QString PerformancePageData::ledeText(const StorefrontPerformance& focused, const QString& place) {
    const PeriodTotals& s = focused.search;
    const PeriodTotals& all = focused.all;
    QString text;
    if (all.firstDownloads < 1) {
        text = QStringLiteral("People saw you in %1search %2 times").arg(place, formatCount(s.impressions));
    } else {
        text = QStringLiteral("Search brings %1 of your %2downloads")
                   .arg(formatPercent(double(s.firstDownloads) / double(all.firstDownloads)), place);
    }
    if (s.impressions > 0) {
        text += QStringLiteral(", %1 of people who see you there download")
                    .arg(formatPercent(double(pageDataDownloads(s)) / double(s.impressions)));
    }
    return text + QLatin1Char('.');
}

QList<double> PerformancePageData::impressionSeries(const QList<SearchDay>& days) {
    QList<double> series;
    for (const auto& [start, end] : pageDataGroups(days.size())) {
        double sum = 0;
        for (qsizetype i = start; i < end; ++i) {
            sum += double(days[i].impressions);
        }
        series.append(sum);
    }
    return series;
}

QList<double> PerformancePageData::rateSeries(const QList<SearchDay>& days) {
    QList<double> series;
    for (const auto& [start, end] : pageDataGroups(days.size())) {
        double seen = 0;
        double downloads = 0;
        for (qsizetype i = start; i < end; ++i) {
            seen += double(days[i].impressions);
            downloads += double(days[i].downloads);
        }
        // Groups without impressions have no rate and are left out, so this series can be shorter
        // than impressionSeries() of the same days. Summing before dividing gives busy days their
        // weight: 1 download from 10 impressions and 1 from 90 make 2 / 100 = 0.02, not the
        // average of the two daily rates.
        if (seen > 0) {
            series.append(downloads / seen);
        }
    }
    return series;
}

std::optional<PerformanceComparison>
PerformancePageData::comparisonOf(const StorefrontPerformance& focused, PerformancePeriod period) {
    const qint64 before = focused.previousSearch.impressions;
    if (!focused.previousIsComplete || before < pageDataComparisonFloor) {
        return std::nullopt;
    }
    // The change is a fraction: 40 impressions before and 50 now give 0.25, while 30 now give
    // -0.25.
    const double change = double(focused.search.impressions - before) / double(before);
    return PerformanceComparison{change, QStringLiteral("vs ") + PeriodPhrases::before(period)};
}

QString PerformancePageData::subtitle(bool syncing, const std::optional<QString>& failure,
                                      const PerformanceReport& report) {
    if (syncing) {
        return QStringLiteral("Updating from App Store Connect\u2026");
    }
    if (failure) {
        return QStringLiteral("Last update failed: ") + *failure;
    }
    const QString last = shortDayText(report.lastDate);
    // With data from the first day of the window or earlier, the whole period is covered and the
    // end date is enough.
    if (report.firstDate <= report.window.start) {
        return QStringLiteral("Data through ") + last;
    }
    return QStringLiteral("Data from %1, when Apple's reports for this app start, through %2")
        .arg(shortDayText(report.firstDate), last);
}

QString PerformancePageData::info(const PerformanceReport& report) {
    return QStringLiteral("From your App Store Connect analytics reports, ") +
           PeriodPhrases::last(report.period) + QStringLiteral(" through ") +
           shortDayText(report.lastDate) +
           QStringLiteral(". Apple finalizes each day within two to three days, so the latest days "
                          "can still move a little. App Store search includes Apple Ads.");
}

// Looks at downloads and impressions from all sources over all storefronts, not just search, so a
// report can count as active even if the chosen storefront has no row in it.
bool PerformancePageData::hasActivity(const PerformanceReport& report) {
    return report.total.all.impressions >= 1 || pageDataDownloads(report.total.all) >= 1;
}

PerformancePageData PerformancePageData::build(const PerformanceReport& report,
                                               PerformanceScope scope, const QString& storefront) {
    PerformancePageData data;
    data.scope = scope;
    data.period = report.period;
    data.storefrontCode = storefront.toLower();
    const bool allCode = data.storefrontCode == QStringLiteral("all");
    const Storefront place = storefrontForCode(data.storefrontCode);
    data.nameInSentence = scope == PerformanceScope::all || allCode
                              ? QStringLiteral("all storefronts")
                              : place.storefrontNameInSentence();
    data.plainName = allCode ? QStringLiteral("all storefronts") : place.name();
    if (scope == PerformanceScope::all) {
        data.focused = report.total;
    } else {
        data.focused = report.storefront(data.storefrontCode);
    }
    const QString dayKey = scope == PerformanceScope::all ? QStringLiteral("all") : data.storefrontCode;
    // A missing key yields an empty list, which leaves showsCharts false further down.
    data.days = report.dailySearch.value(dayKey);
    data.rows = StorefrontRows::rows(report.storefronts);
    // The rows and days are set by now; without focused figures the lede, cards, comparison and
    // diagnosis stay empty.
    if (!data.focused) {
        return data;
    }
    const StorefrontPerformance& focused = *data.focused;
    const PeriodTotals& s = focused.search;
    const PeriodTotals& all = focused.all;
    data.lede = ledeText(focused, scope == PerformanceScope::all ? QString()
                                                                 : data.plainName + QLatin1Char(' '));
    data.cards.append({QStringLiteral("Seen in search"), formatCount(s.impressions), std::nullopt});
    data.cards.append({QStringLiteral("Download rate"),
                       s.impressions < 1 ? pageDataDash()
                                         : formatPercent(double(pageDataDownloads(s)) /
                                                         double(s.impressions)),
                       formatCount(pageDataDownloads(s)) + QStringLiteral(" downloads")});
    data.cards.append({QStringLiteral("Share of downloads"),
                       all.firstDownloads < 1
                           ? pageDataDash()
                           : formatPercent(double(s.firstDownloads) / double(all.firstDownloads)),
                       QStringLiteral("of %1 first downloads").arg(formatCount(all.firstDownloads))});
    if (s.trialStarts >= 1) {
        const double paid = std::min(double(s.trialConversions) / double(s.trialStarts), 1.0);
        data.cards.append({QStringLiteral("Trials that paid"), formatPercent(paid),
                           QStringLiteral("%1 of %2 trials").arg(s.trialConversions).arg(s.trialStarts)});
    }
    data.comparison = comparisonOf(focused, report.period);
    data.impressionSpark = impressionSeries(data.days);
    data.rateSpark = rateSeries(data.days);
    data.showsCharts = data.days.size() >= 2;
    // Weekly bars depend on the period, while the sparklines group by the number of days: 90 days
    // outside the year period would keep 90 bars but give 13 impression points.
    data.weekly = report.period == PerformancePeriod::year;
    if (scope == PerformanceScope::storefront) {
        data.diagnosis = FunnelDiagnosis::make(focused, report.total, data.nameInSentence,
                                               data.plainName, report.period, false);
    }
    return data;
}

// Ten days by week become two bars, one of 7 days and one of 3; the short last one is not scaled
// up.
QList<SearchDay> searchBuckets(const QList<SearchDay>& days, bool weekly) {
    if (!weekly) {
        return days;
    }
    QList<SearchDay> buckets;
    for (qsizetype start = 0; start < days.size(); start += 7) {
        SearchDay bucket;
        bucket.date = days[start].date;
        const qsizetype end = std::min(days.size(), start + 7);
        for (qsizetype i = start; i < end; ++i) {
            bucket.impressions += days[i].impressions;
            bucket.downloads += days[i].downloads;
            bucket.proceeds += days[i].proceeds;
        }
        buckets.append(bucket);
    }
    return buckets;
}

} // namespace vantora
