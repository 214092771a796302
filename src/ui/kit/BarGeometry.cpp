/*
 * Turns scores, ranks and counts into band colours, tooltip text and widths for the kit's bars.
 * The functions are pure: they share no state and can be called in any order. Tooltips go through
 * the same rounding as whole scores, and the head-to-head widths are built from two rank
 * strengths. Minimum widths are applied last, so very small pieces can add up to more than the
 * width passed in.
 */
#include "ui/kit/BarGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantora::BarGeometry {

namespace {

// Beyond this a double no longer holds every whole number, and nobody reads such a score.
constexpr double largestShownScore = 1e12;

} // namespace

// A NaN fails both comparisons and so comes out as danger.
Hue fitBand(double value) {
    if (value >= 60) {
        return Hue::success;
    }
    return value >= 40 ? Hue::warning : Hue::danger;
}

std::optional<qint64> wholeScore(double value) {
    // The range check has to come before the cast, because converting a double that does not fit
    // the integer type is undefined.
    if (!std::isfinite(value) || std::abs(value) > largestShownScore) {
        return std::nullopt;
    }
    return static_cast<qint64>(std::round(value));
}

QString fitToolTip(double value) {
    const auto score = wholeScore(value);
    return QStringLiteral("Fit %1 of 100")
        .arg(score ? QString::number(*score) : QStringLiteral("–"));
}

double fitFillWidth(double value, double width) {
    if (!std::isfinite(value) || !std::isfinite(width)) {
        return 0;
    }
    const double clamped = std::clamp(value, 0.0, 100.0);
    // A score of 50 on a 200-wide track fills 100; a score of 1 works out at 2 and is raised to 6,
    // and so is a score of 0.
    return std::max(fitTrackHeight, width * clamped / 100);
}

double headToHeadStrength(std::optional<int> rank) {
    if (!rank) {
        return 0.04;
    }
    return std::max(0.08, 1.0 - (std::min(*rank, 200) - 1) / 200.0);
}

std::pair<double, double> headToHeadWidths(std::optional<int> them, std::optional<int> you,
                                           double width) {
    const double theirs = headToHeadStrength(them);
    // Rank 1 against an unknown rank gives 1.0 / 1.04, about 0.96, so a width of 102 splits into
    // roughly 96.2 and 3.8. Two unknown ranks share evenly.
    const double share = theirs / std::max(theirs + headToHeadStrength(you), 0.0001);
    const double room = width - 2;
    return {std::max(3.0, share * room), std::max(3.0, (1 - share) * room)};
}

double inlineBarWidth(double value, double max, double width) {
    double fraction = 0;
    // A maximum of zero or below leaves the fraction at 0, which also keeps the division from
    // running; the result is then the 3-pixel minimum.
    if (std::isfinite(value) && std::isfinite(max) && max > 0) {
        fraction = std::min(value / max, 1.0);
    }
    return std::max(3.0, width * fraction);
}

QList<double> segmentedBarWidths(const QList<qint64>& values, std::optional<qint64> total,
                                 double width) {
    QList<qint64> drawn;
    qint64 sum = 0;
    for (const qint64 value : values) {
        if (value > 0) {
            drawn.append(value);
            sum += value;
        }
    }
    // A total above the sum leaves the end of the bar empty. Values 30, 0 and 10 with a total of
    // 80 and a width of 102 leave 100 after one gap, giving 37.5 and 12.5; without a total they
    // give 75 and 25. The floor of 1 prevents division by zero.
    const double denominator =
        static_cast<double>(std::max<qint64>(1, total ? *total : sum));
    const double room = width - 2.0 * static_cast<double>(std::max<qsizetype>(0, drawn.size() - 1));
    QList<double> widths;
    widths.reserve(drawn.size());
    for (const qint64 value : drawn) {
        widths.append(std::max(2.0, room * static_cast<double>(value) / denominator));
    }
    return widths;
}

} // namespace vantora::BarGeometry
