/*
 * Draws its source from a pixmap, scaled about the middle and faded. The setters ask for a repaint
 * only when a value really changes, and draw takes the cheapest path the two values allow.
 */
#include "ui/kit/ScaleFadeEffect.h"

#include <QPainter>

namespace vantora {

ScaleFadeEffect::ScaleFadeEffect(QObject* parent)
    : QGraphicsEffect(parent) {}

void ScaleFadeEffect::setScale(double scale) {
    if (scale != m_scale) {
        m_scale = scale;
        update();
    }
}

void ScaleFadeEffect::setOpacity(double opacity) {
    if (opacity != m_opacity) {
        m_opacity = opacity;
        update();
    }
}

void ScaleFadeEffect::draw(QPainter* painter) {
    if (m_opacity <= 0) {
        return;
    }
    if (m_scale == 1 && m_opacity >= 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    const QPointF centre =
        QPointF(offset) + QPointF(picture.deviceIndependentSize().width(),
                                  picture.deviceIndependentSize().height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Multiplied, so that an opacity already set on the painter still counts.
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->translate(centre);
    painter->scale(m_scale, m_scale);
    // With the centre at 50 and a scale of 0.5, a point at 10 lands at 50 + (10 - 50) * 0.5 = 30.
    painter->translate(-centre);
    painter->drawPixmap(offset, picture);
    painter->restore();
}

} // namespace vantora
