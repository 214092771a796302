/*
 * Fades a tint in and out behind a row as the pointer comes and goes. Enter and leave events go
 * through setHovering, which runs one animation; each value it gives is kept in m_strength, and
 * paintEvent uses that as the tint's opacity.
 */
#include "ui/kit/RowHoverFrame.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

RowHoverFrame::RowHoverFrame(double radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_animation(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_Hover);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_strength = value.toDouble();
        update();
    });
}

void RowHoverFrame::setHovering(bool hovering) {
    if (m_hovering == hovering) {
        return;
    }
    m_hovering = hovering;
    // Starting from the present strength avoids a jump: a pointer that leaves at 0.4 fades from
    // 0.4 to 0, not from 1.
    runMotion(*m_animation, m_strength, hovering ? 1.0 : 0.0, Motion::forHover(m_reduceMotion));
}

void RowHoverFrame::paintEvent(QPaintEvent*) {
    if (m_strength <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(std::min(1.0, m_strength));
    fillRounded(painter, rect(), m_radius, Palette::rowHover().resolve(palette()));
}

void RowHoverFrame::enterEvent(QEnterEvent*) {
    setHovering(true);
}

void RowHoverFrame::leaveEvent(QEvent*) {
    setHovering(false);
}

} // namespace vantora
