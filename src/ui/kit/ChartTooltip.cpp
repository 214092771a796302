/*
 * Measures two lines of text, paints a glass box that fits them round a centre point, then writes
 * the lines into it. The painter's state is saved and restored, so the caller's font and pen
 * survive.
 */
#include "ui/kit/ChartTooltip.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

QRectF paintChartTooltip(QPainter& painter, const QPointF& centre, const QString& first,
                         const QString& value, const QFont& base, bool dark) {
    const QFont firstFont = pixelFont(base, 11, QFont::Normal);
    const QFont valueFont = pixelFont(base, 12, QFont::DemiBold);
    const QFontMetricsF firstMetrics(firstFont);
    const QFontMetricsF valueMetrics(valueFont);
    // The wider line decides; 20 is the padding of both sides.
    const double w = std::max(firstMetrics.horizontalAdvance(first), valueMetrics.horizontalAdvance(value)) + 20;
    const double h = firstMetrics.height() + 1 + valueMetrics.height() + 12;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    painter.save();
    paintGlass(painter, box, 8, dark, true);
    painter.setFont(firstFont);
    painter.setPen(Palette::textSecondary().resolve(dark));
    painter.drawText(QRectF(box.left() + 10, box.top() + 6, w - 20, firstMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, first);
    painter.setFont(valueFont);
    painter.setPen(Palette::textPrimary().resolve(dark));
    // The 7 is the top padding of 6 plus the 1 between the lines, as counted in h.
    painter.drawText(QRectF(box.left() + 10, box.top() + 7 + firstMetrics.height(), w - 20, valueMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, value);
    painter.restore();
    return box;
}

} // namespace vantora
