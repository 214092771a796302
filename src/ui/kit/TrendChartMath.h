#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

namespace vantora {

// One dated figure of a chart's series.
struct TrendPoint {
    QDateTime date;
    double value = 0;

    friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

enum class TrendStyle { bars, steps };

using TrendFormat = std::function<QString(double)>;

// Days and weeks are UTC, like every date text of the chart, so a bar stands under its label
// whatever the user's time zone.
namespace TrendChartMath {

// Points ordered by date; points of the same date keep their order.
QList<TrendPoint> sortedByDate(QList<TrendPoint> points);

// The index of the point nearest a hovered moment; a tie keeps the earlier point.
std::optional<qsizetype> nearestPoint(const QList<TrendPoint>& points,
                                      const std::optional<QDateTime>& hovered);

// Top of the value axis: the largest finite value plus 8 %, at least 1.
double valueCeiling(const QList<TrendPoint>& points);

// Where bars start: 6 pixels below zero in value units, so rounded feet are clipped square.
double barFloor(double ceiling, double plotHeight);

// A bar's top: its value, or a small stub for nothing.
double barTop(double value, double ceiling);

// The start of the UTC day or week holding a moment, and the length of the unit in seconds.
QDateTime unitStart(const QDateTime& moment, bool weekly);
qint64 unitSeconds(bool weekly);

// The range of the date axis.
std::pair<QDateTime, QDateTime> dateDomain(const QList<TrendPoint>& points, TrendStyle style,
                                           bool weekly, const QDateTime& now);

// "MMM d" for series of at most 100 days, "MMM" beyond.
QString axisDateFormat(const QList<TrendPoint>& points, const QDateTime& now);

// "Mar 5" (UTC), or "Week of Mar 5".
QString dateLabel(const QDateTime& date, bool weekly);

// Whole number with grouping; "–" for a value it cannot write.
QString defaultFormat(double value);

// The formatted value, then a space and the unit when there is one.
QString tooltipValueText(double value, const TrendFormat& format, const QString& unit);

// About `desired` round values from 0 up to at most `ceiling` (steps of 1, 2, 2.5 or 5 × 10^n).
QList<double> niceTicks(double ceiling, int desired);

// About `desired` dates on UTC day (or week) boundaries inside a domain.
QList<QDateTime> dateTicks(const QDateTime& first, const QDateTime& last, bool weekly,
                           int desired);

// Where a tooltip's centre goes for a hovered point at (x, y) in a plot: at least 70 pixels in
// from either side and never higher than 22 pixels below the plot's top.
QPointF tooltipCentre(const QRectF& plot, double x, double y);

} // namespace TrendChartMath
} // namespace vantora
