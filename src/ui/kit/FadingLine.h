#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

class QPainter;

namespace vantora {

// Draws a 1.5-pixel round-capped line through the points and, when asked, the area under it
// down to `base`, fading from 22 % of the colour at the top to nothing at the base.
void paintFadingLine(QPainter& painter, const QList<QPointF>& points, const QColor& colour,
                     double base, bool area);

} // namespace vantora
