#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace vantora {

// The small hover box of the charts: a first line (a date, a name) in 11-point secondary text
// over the value in 12-point semibold primary text, padded 10 across and 6 down, on glass of
// radius 8, centred at the point given. Returns the box it drew.
QRectF paintChartTooltip(QPainter& painter, const QPointF& centre, const QString& first,
                         const QString& value, const QFont& base, bool dark);

} // namespace vantora
