#include "ui/kit/GoogleMark.h"

#include <algorithm>

#include <QPainter>

namespace vantora {

void paintGoogleMark(QPainter& painter, const QRectF& square) {
    const double side = std::min(square.width(), square.height());
    const double stroke = side * 0.2;
    const QPointF centre = square.center();
    const double radius = (side - stroke) / 2;
    const QRectF ring(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    struct Arc {
        const char* colour;
        double from;
        double span;
    };
    // Degrees counter-clockwise from three o'clock; the ring opens on the right above the bar.
    const Arc arcs[] = {{"#EA4335", 42, 110}, {"#FBBC05", 152, 66}, {"#34A853", 218, 104}, {"#4285F4", 322, 38}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Arc& arc : arcs) {
        painter.setPen(QPen(QColor(arc.colour), stroke, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ring, int(arc.from * 16), int(arc.span * 16));
    }
    // The bar runs from the middle to the ring's outer edge on the right.
    painter.fillRect(QRectF(centre.x(), centre.y() - stroke / 2, radius + stroke / 2, stroke), QColor("#4285F4"));
    painter.restore();
}

} // namespace vantora
