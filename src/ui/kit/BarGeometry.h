#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "ui/kit/Hue.h"

namespace vantora {

// The sizes and texts of the kit's bars, apart from any widget. Every width is in logical
// pixels; values that are not finite draw an empty bar instead of reaching an integer cast.
namespace BarGeometry {

inline constexpr double fitTrackHeight = 6;
inline constexpr double headToHeadHeight = 4;
inline constexpr double inlineBarHeight = 4;

// The band of a fit score, from the unclamped value: 60 and up success, 40 and up warning.
Hue fitBand(double value);
// A score rounded half away from zero, or nothing when it is not finite or too large to be a
// whole number we could show.
std::optional<qint64> wholeScore(double value);
// "Fit 60 of 100"; "Fit – of 100" for a value that has no whole number.
QString fitToolTip(double value);
// The fill of a fit gauge: the clamped share of the track, at least the track's height; none
// for a value that is not finite.
double fitFillWidth(double value, double width);

// 1.0 at rank 1 falling to a floor of 0.08 from rank 185; 0.04 when the rank is unknown.
double headToHeadStrength(std::optional<int> rank);
// Widths of the other app's capsule and the user's, a 2-pixel gap between them.
std::pair<double, double> headToHeadWidths(std::optional<int> them, std::optional<int> you,
                                           double width);

// The filled part of an inline bar, growing from the trailing edge, at least 3 wide.
double inlineBarWidth(double value, double max, double width);

// Widths of the drawn segments (those above 0, in order) of a bar `width` wide with 2-pixel
// gaps; each is at least 2 wide. Negative counts count as 0.
QList<double> segmentedBarWidths(const QList<qint64>& values, std::optional<qint64> total,
                                 double width);

} // namespace BarGeometry

} // namespace vantora
