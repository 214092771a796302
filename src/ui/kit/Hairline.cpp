#include "ui/kit/Hairline.h"

#include <QPainter>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

Hairline::Hairline(Qt::Orientation axis, QWidget* parent)
    : QWidget(parent)
    , m_axis(axis) {
    // Widgets are laid out in whole logical pixels; the line itself is painted one device pixel
    // thick at the leading edge of that pixel.
    if (axis == Qt::Horizontal) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(1);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setFixedWidth(1);
    }
    // A line between parts, with nothing to say.
    hideFromAccessibility(*this);
}

QSize Hairline::sizeHint() const {
    return m_axis == Qt::Horizontal ? QSize(0, 1) : QSize(1, 0);
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double thickness = hairlineThickness(devicePixelRatioF());
    const QRectF line = m_axis == Qt::Horizontal ? QRectF(0, 0, width(), thickness)
                                                 : QRectF(0, 0, thickness, height());
    painter.fillRect(line, Palette::separator().resolve(palette()));
}

} // namespace vantora
