/*
 * Draws pictures and button parts with a painter the caller owns. choiceCapsule() takes both its
 * fill and its focus ring from capsule(), so the two keep the same form. It and choiceChevrons()
 * change the painter's pen or opacity without saving them, so a caller that needs the old state
 * has to save it first.
 */
#include "ui/kit/KitPaint.h"

#include <algorithm>

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QWidget>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"

namespace vantora::KitPaint {

namespace {

// Rows of device pixels drawn at once: below the 96 spans at which Qt shares a fill out, with
// room for a clip that cuts each row in two.
constexpr int imageBandRows = 32;

} // namespace

// Source rows count device pixels while the target is in logical units, hence the divisions by the
// ratio. A picture 70 rows high at ratio 2 goes out as bands of 32, 32 and 6 rows, placed 0, 16
// and 32 below the point.
void drawImageInBands(QPainter& painter, const QPointF& at, const QImage& image) {
    const double ratio = image.devicePixelRatio();
    for (int top = 0; top < image.height(); top += imageBandRows) {
        const int rows = std::min(imageBandRows, image.height() - top);
        painter.drawImage(QRectF(at.x(), at.y() + top / ratio, image.width() / ratio, rows / ratio),
                          image, QRectF(0, top, image.width(), rows));
    }
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void choiceCapsule(QPainter& painter, const QAbstractButton& button, bool hovering) {
    const QPalette& palette = button.palette();
    const auto kind = PillButton::Kind::secondary;
    painter.setOpacity(PillButton::opacity(kind, button.isEnabled()));
    const QRectF body(button.rect());
    painter.fillPath(capsule(body),
                     PillButton::fill(kind, hovering, button.isDown()).resolve(palette));
    if (button.hasFocus()) {
        painter.setPen(QPen(Palette::focusIndicator().resolve(palette), 2));
        // Pulled in by half the pen's width, so the stroke's outer edge meets the widget's edge
        // and is not clipped.
        painter.drawPath(capsule(body.adjusted(1, 1, -1, -1)));
    }
}

void choiceChevrons(QPainter& painter, const QRectF& square, const QColor& colour) {
    QPen pen(colour, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const double cx = square.center().x();
    // In a square of 10 at the origin the upper chevron runs (2, 4), (5, 1), (8, 4) and the lower
    // one (2, 6), (5, 9), (8, 6).
    const double half = square.width() * 0.3;
    const double top = square.top() + 1;
    const double bottom = square.bottom() - 1;
    painter.drawPolyline(QPolygonF({QPointF(cx - half, top + 3), QPointF(cx, top),
                                    QPointF(cx + half, top + 3)}));
    painter.drawPolyline(QPolygonF({QPointF(cx - half, bottom - 3), QPointF(cx, bottom),
                                    QPointF(cx + half, bottom - 3)}));
}

bool isDark(const QWidget* widget) {
    return isDarkPalette(widget->palette());
}

} // namespace vantora::KitPaint
