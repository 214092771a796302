/*
 * Works out a trend chart's scales, ticks, labels and tooltip place from the values passed in,
 * keeping no state. Days and weeks are cut in UTC, where a day is always 86,400 seconds, so ticks
 * can advance by adding seconds. The domain and the axis format read the first and last points as
 * the range's ends, so the list must go through sortedByDate first.
 */
#include "ui/kit/TrendChartMath.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QTimeZone>

#include "platform/NumberFormats.h"

namespace vantora::TrendChartMath {
namespace {

constexpr qint64 daySeconds = 86'400;

} // namespace

QList<TrendPoint> sortedByDate(QList<TrendPoint> points) {
    // Stable, so points that share a date keep the order they came in.
    std::stable_sort(points.begin(), points.end(),
                     [](const TrendPoint& a, const TrendPoint& b) { return a.date < b.date; });
    return points;
}

std::optional<qsizetype> nearestPoint(const QList<TrendPoint>& points,
                                      const std::optional<QDateTime>& hovered) {
    if (!hovered || points.isEmpty()) {
        return std::nullopt;
    }
    qsizetype best = 0;
    qint64 bestDistance = std::abs(hovered->msecsTo(points[0].date));
    for (qsizetype index = 1; index < points.size(); ++index) {
        const qint64 distance = std::abs(hovered->msecsTo(points[index].date));
        // On a tie the earlier point in the list wins.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

double valueCeiling(const QList<TrendPoint>& points) {
    double largest = 0;
    for (const TrendPoint& point : points) {
        if (std::isfinite(point.value)) {
            largest = std::max(largest, point.value);
        }
    }
    // Leaves 8% of headroom, so 100 gives 108. The result is at least 1, which lets callers divide
    // by it, and if the headroom overflows the largest value is used alone.
    const double ceiling = largest * 1.08;
    return std::isfinite(ceiling) ? std::max(1.0, ceiling) : std::max(1.0, largest);
}

double barFloor(double ceiling, double plotHeight) {
    // The value that yOf places 6 pixels below the baseline: at height 160 the plot is 136 high,
    // and -6/136 of the ceiling lands there.
    return -6 * ceiling / std::max(plotHeight - 24, 1.0);
}

double barTop(double value, double ceiling) {
    // A stub is 1.2% of the ceiling high, about 1.6 pixels on a 136 pixel plot.
    return value > 0 && std::isfinite(value) ? value : 0.012 * ceiling;
}

qint64 unitSeconds(bool weekly) {
    return weekly ? 7 * daySeconds : daySeconds;
}

QDateTime unitStart(const QDateTime& moment, bool weekly) {
    QDate day = moment.toUTC().date();
    if (weekly) {
        const int firstDay = int(QLocale().firstDayOfWeek());
        // Steps back to the locale's first weekday. For a Wednesday (3) in weeks starting on
        // Sunday (7), (3 - 7 + 7) % 7 goes back 3 days; adding 7 keeps the remainder from being
        // negative.
        day = day.addDays(-((day.dayOfWeek() - firstDay + 7) % 7));
    }
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

std::pair<QDateTime, QDateTime> dateDomain(const QList<TrendPoint>& points, TrendStyle style,
                                           bool weekly, const QDateTime& now) {
    const QDateTime first = points.isEmpty() ? now : points.first().date;
    const QDateTime last = points.isEmpty() ? first : points.last().date;
    if (style == TrendStyle::steps) {
        // At least a day wide, so a single point still has a domain to be placed in.
        return {first, std::max(first.addSecs(daySeconds), last)};
    }
    return {unitStart(first, weekly), unitStart(last, weekly).addSecs(unitSeconds(weekly))};
}

QString axisDateFormat(const QList<TrendPoint>& points, const QDateTime& now) {
    const QDateTime first = points.isEmpty() ? now : points.first().date;
    const QDateTime last = points.isEmpty() ? now : points.last().date;
    return first.secsTo(last) <= 100 * daySeconds ? QStringLiteral("MMM d") : QStringLiteral("MMM");
}

QString dateLabel(const QDateTime& date, bool weekly) {
    const QString text = QLocale().toString(date.toUTC().date(), QStringLiteral("MMM d"));
    return weekly ? QStringLiteral("Week of ") + text : text;
}

QString defaultFormat(double value) {
    const double whole = std::round(value);
    // Converting a double beyond the range of qint64 is undefined, so values near that limit show
    // a dash, as non-finite ones do.
    if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18) {
        return QStringLiteral("–");
    }
    return formatCount(qint64(whole));
}

QString tooltipValueText(double value, const TrendFormat& format, const QString& unit) {
    const QString text = format ? format(value) : defaultFormat(value);
    return unit.isEmpty() ? text : text + u' ' + unit;
}

QList<double> niceTicks(double ceiling, int desired) {
    QList<double> ticks{0};
    if (!(ceiling > 0) || !std::isfinite(ceiling) || desired < 1) {
        return ticks;
    }
    // Rounds the step up to a round number: a ceiling of 108 with 3 desired gives a rough 36, a
    // step of 50 and the ticks 0, 50 and 100.
    const double rough = ceiling / desired;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * magnitude;
        if (step >= rough) {
            break;
        }
    }
    // Multiplying avoids the rounding error that repeated adding builds up, and the small
    // tolerance keeps a tick that falls on the ceiling.
    for (int index = 1; index * step <= ceiling * (1 + 1e-9); ++index) {
        ticks.append(index * step);
    }
    return ticks;
}

QList<QDateTime> dateTicks(const QDateTime& first, const QDateTime& last, bool weekly,
                           int desired) {
    QList<QDateTime> ticks;
    const qint64 span = first.secsTo(last);
    if (span <= 0 || desired < 1) {
        return ticks;
    }
    const qint64 unit = unitSeconds(weekly);
    // Rounds up to whole units per tick: 30 days with 5 desired gives one every 6 days.
    const qint64 units = std::max<qint64>(1, (span / unit + desired - 1) / desired);
    QDateTime tick = unitStart(first, weekly);
    // A domain that begins within a day or week gets its first tick at the next start.
    if (tick < first) {
        tick = tick.addSecs(unit);
    }
    for (; tick <= last; tick = tick.addSecs(units * unit)) {
        ticks.append(tick);
    }
    return ticks;
}

QPointF tooltipCentre(const QRectF& plot, double x, double y) {
    // Keeps the centre 70 pixels from either side. On a plot narrower than 140 the right limit
    // wins, where std::clamp would be undefined.
    const double clampedX = std::min(std::max(x, plot.left() + 70), plot.right() - 70);
    return {clampedX, std::max(y - 30, plot.top() + 22)};
}

} // namespace vantora::TrendChartMath
