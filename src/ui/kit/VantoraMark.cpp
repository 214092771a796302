#include "ui/kit/VantoraMark.h"

#include <utility>

#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/VantoraGlyph.h"

namespace vantora {

VantoraMark::VantoraMark(double size, DynamicColor colour, QWidget* parent)
    : QWidget(parent),
      m_size(size),
      m_colour(std::move(colour)) {
    hideFromAccessibility(*this);
    setFixedSize(sizeHint());
}

void VantoraMark::paint(QPainter& painter, QPointF centre, double size, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, VantoraGlyph::strokeWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF square(centre.x() - size / 2, centre.y() - size / 2, size, size);
    painter.drawPath(VantoraGlyph::path(square));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double dot = VantoraGlyph::dotDiameter(size);
    painter.drawEllipse(QPointF(centre.x(), centre.y() - VantoraGlyph::dotLift(size)), dot / 2,
                        dot / 2);
    painter.restore();
}

void VantoraMark::paintGlow(QPainter& painter, QPointF centre, double size, bool dark) {
    if (!dark) {
        return;
    }
    // A disc 0.95 of the mark across, blurred by 0.22 of it, as far as the square reaches.
    const double radius = size / 2;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(255, 255, 255, 41));
    glow.setColorAt((0.475 - 0.22) / 0.5, QColor(255, 255, 255, 41));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

QSize VantoraMark::sizeHint() const {
    return {qCeil(m_size), qCeil(m_size)};
}

void VantoraMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGlow(painter, QRectF(rect()).center(), m_size, isDarkPalette(palette()));
    paint(painter, QRectF(rect()).center(), m_size, m_colour.resolve(palette()));
}

} // namespace vantora
