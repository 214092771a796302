/*
 * Turns the search totals of one storefront into the bars, notes and colours of a funnel that runs
 * from impressions through downloads to paid trials. The diagnosis kind moves the emphasis but
 * changes no count, and it also picks a symbol and hue through look(). The functions hold no
 * state. FunnelView takes the finished stages and calls barWidth() while painting, once it knows
 * the largest value.
 */
#include "ui/performance/FunnelStages.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberFormats.h"
#include "ui/kit/Palette.h"

namespace vantora {

QList<FunnelStage> FunnelStages::make(FunnelDiagnosis::Kind kind,
                                      const StorefrontPerformance& focused,
                                      const StorefrontPerformance& overall) {
    const PeriodTotals& search = focused.search;
    // First downloads and redownloads both count, so 40 and 10 out of 1000 impressions give a rate
    // of 0.05 in the note below.
    const qint64 downloads = search.firstDownloads + search.redownloads;
    const bool seenNotChosen = kind == FunnelDiagnosis::Kind::seenNotChosen;
    const DynamicColor& white = Palette::onSolid();

    FunnelStage seen;
    seen.label = QStringLiteral("Seen in search");
    seen.value = search.impressions;
    seen.color = Palette::accentLight();
    seen.ink = Palette::textPrimary();
    if (search.impressions < 1) {
        seen.stepNote = QStringLiteral("No downloads yet");
    } else {
        QString note = formatPercent(double(downloads) / double(search.impressions)) +
                       QStringLiteral(" of those who saw you");
        const PeriodTotals& all = overall.search;
        // The rate across all storefronts joins the note just for seenNotChosen, and it needs
        // impressions of its own to divide by.
        if (seenNotChosen && all.impressions >= 1) {
            note += QStringLiteral(" \u00b7 %1 across all storefronts")
                        .arg(formatPercent(double(all.firstDownloads + all.redownloads) /
                                           double(all.impressions)));
        }
        seen.stepNote = note;
    }
    seen.noteIsWarning = seenNotChosen;
    if (kind == FunnelDiagnosis::Kind::notRanking) {
        seen.outline = hueSolid(Hue::accent);
        seen.labelTint = hueSolid(Hue::accent);
    } else {
        seen.labelTint = hueColor(Hue::neutral);
    }

    FunnelStage downloaded;
    downloaded.label = QStringLiteral("Downloaded");
    downloaded.value = downloads;
    downloaded.ink = white;
    downloaded.labelTint = hueColor(Hue::neutral);
    if (seenNotChosen) {
        downloaded.color = hueSolid(Hue::warning);
        downloaded.outline = Palette::warningDeep();
    } else {
        downloaded.color = hueSolid(Hue::accent);
    }
    if (search.trialStarts < 1) {
        downloaded.stepNote = QStringLiteral("No trials in this period");
    } else {
        // If conversions outnumber the starts, the share is capped: 12 conversions over 10 starts
        // give 1.0, not 1.2.
        const double paid =
            std::min(double(search.trialConversions) / double(search.trialStarts), 1.0);
        downloaded.stepNote =
            QStringLiteral("%1 of %2 trials").arg(formatPercent(paid)).arg(search.trialStarts);
    }

    FunnelStage paid;
    paid.label = QStringLiteral("Paid");
    paid.value = search.trialConversions;
    paid.labelTint = hueColor(Hue::neutral);
    if (search.trialConversions < 1) {
        paid.color = hueWash(Hue::neutral);
        paid.ink = hueColor(Hue::neutral);
    } else {
        paid.color = hueSolid(Hue::accent);
        paid.ink = white;
    }
    return {seen, downloaded, paid};
}

// With maxWidth 300 and largest 999, a value of 99 gets 300 * 2 / 3 = 200, and a value of 1 gets
// about 30, which is raised to minimumBar. Zero takes the shorter emptyBar, so an empty stage
// keeps a visible bar that still ranks below a counted one.
double FunnelStages::barWidth(qint64 value, qint64 largest, double maxWidth) {
    if (largest < 1 || value < 1) {
        return emptyBar;
    }
    // log10(largest + 1) is above zero here, so the ratio is always finite.
    const double width =
        maxWidth * std::log10(double(value) + 1) / std::log10(double(largest) + 1);
    return std::max(width, minimumBar);
}

DiagnosisLook FunnelStages::look(FunnelDiagnosis::Kind kind) {
    switch (kind) {
    case FunnelDiagnosis::Kind::notRanking:
        return {QStringLiteral("magnifyingglass"), Hue::accent, true};
    case FunnelDiagnosis::Kind::seenNotChosen:
        return {QStringLiteral("eye"), Hue::warning, true};
    case FunnelDiagnosis::Kind::noBuyers:
        return {QStringLiteral("creditcard"), Hue::warning, false};
    case FunnelDiagnosis::Kind::healthy:
        break;
    }
    return {QStringLiteral("checkmark.circle"), Hue::success, false};
}

} // namespace vantora
