/*
 * Draws a 7 by 7 circle in one of two colours, chosen by a flag that starts as off.
 */
#include "ui/apppage/StatusDot.h"

#include <QPainter>

namespace vantora {

StatusDot::StatusDot(DynamicColor on, DynamicColor off, QWidget* parent)
    : QWidget(parent)
    , m_onColour(std::move(on))
    , m_offColour(std::move(off)) {
    setFixedSize(7, 7);
}

void StatusDot::setOn(bool on) {
    // An unchanged state asks for no repaint.
    if (m_on == on) {
        return;
    }
    m_on = on;
    update();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is resolved at paint time against the current palette, so it follows a change of
    // appearance.
    painter.setBrush((m_on ? m_onColour : m_offColour).resolve(palette()));
    painter.drawEllipse(QRectF(rect()));
}

} // namespace vantora
