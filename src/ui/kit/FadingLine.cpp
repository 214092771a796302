/*
 * Strokes a polyline through the given points, over an optional shaded area that closes down to a
 * base line.
 */
#include "ui/kit/FadingLine.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vantora {

void paintFadingLine(QPainter& painter, const QList<QPointF>& points, const QColor& colour,
                     double base, bool area) {
    if (points.size() < 2) {
        return;
    }
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    if (area) {
        QPainterPath fill = path;
        fill.lineTo(points.last().x(), base);
        fill.lineTo(points.first().x(), base);
        fill.closeSubpath();
        // The fade runs from y = 0 and not from the line's highest point: with base at 100, the
        // fill at y = 50 has an alpha of 0.11.
        QLinearGradient fade(0, 0, 0, base);
        QColor top = colour;
        top.setAlphaF(0.22f);
        QColor bottom = colour;
        bottom.setAlphaF(0);
        fade.setColorAt(0, top);
        fade.setColorAt(1, bottom);
        painter.fillPath(fill, fade);
    }
    QPen pen(colour, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(path);
}

} // namespace vantora
