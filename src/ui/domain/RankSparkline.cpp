/*
 * Draws a series of ranks as a small fading line with a dot on its last point. layout() is the
 * geometry: it maps days to x and ranks to y inside a given box, and paintEvent calls it afresh
 * with the widget's size less an inset. An empty result means there is no line, and nothing is
 * painted.
 */
#include "ui/domain/RankSparkline.h"

#include <QPainter>

#include "platform/DayString.h"
#include "ui/kit/Hue.h"
#include "ui/kit/FadingLine.h"
#include "ui/domain/RankTexts.h"

namespace vantora {

RankSparkline::RankSparkline(QList<RankPoint> points, int width, int height,
                             std::optional<std::pair<QString, QString>> days, bool showsArea,
                             QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_days(std::move(days))
    , m_showsArea(showsArea) {
    setFixedSize(width, height);
    // Mouse events pass through to the widget underneath, so the line does not swallow clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<QPointF> RankSparkline::layout(const QList<RankPoint>& points,
                                     const std::optional<std::pair<QString, QString>>& days,
                                     double width, double height) {
    QList<QPointF> result;
    // A line needs two points and a box with an area; the negated comparisons also turn away NaN.
    if (points.size() < 2 || !(width > 0) || !(height > 0)) {
        return result;
    }
    const QString firstDay = days ? days->first : points.first().date;
    const QString lastDay = days ? days->second : points.last().date;
    const std::optional<qint64> from = dayNumber(QStringView(firstDay));
    const std::optional<qint64> to = dayNumber(QStringView(lastDay));
    // A span of 0, from an unreadable date or a single day, puts each point at half the width
    // instead of dividing by zero.
    const double span = from && to ? double(*to - *from) : 0;
    const auto [bottom, top] = RankTexts::rankDomain(points);
    const double rise = top - bottom;
    for (const RankPoint& point : points) {
        double x = width / 2;
        if (span > 0) {
            const std::optional<qint64> day = dayNumber(QStringView(point.date));
            // A point whose date cannot be read lands on the right edge. Otherwise day 5 of a span
            // of 20 falls at a quarter of the width, and days outside the range are clamped to its
            // edges.
            const double offset = day ? double(*day - *from) : span;
            x = std::clamp(offset / span, 0.0, 1.0) * width;
        }
        // Ranks are negated so that a better, smaller one lies higher: in a domain from -20 to 0,
        // a plotted 5 comes out a quarter of the height below the top.
        const double value = -double(RankTexts::plotted(point.rank));
        const double y = rise > 0 ? (top - value) / rise * height : height / 2;
        result.append(QPointF(x, y));
    }
    return result;
}

void RankSparkline::paintEvent(QPaintEvent*) {
    const double inset = 2;
    // The box is smaller by the inset on both sides, and the painter is shifted by the same amount
    // below, which leaves a margin for the stroke and the end dot.
    const QList<QPointF> line =
        layout(m_points, m_days, double(width()) - 2 * inset, double(height()) - 2 * inset);
    if (line.size() < 2) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(inset, inset);
    const QColor colour = hueSolid(RankTexts::sparklineHue(m_points)).resolve(palette());
    paintFadingLine(painter, line, colour, double(height()) - 2 * inset, m_showsArea);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(line.last(), 2.2, 2.2);
}

} // namespace vantora
