/*
 * Paints a filled circle whose hue and accessible name both come from one connected flag, so
 * setConnected changes the flag, renames the widget and schedules the repaint together.
 */
#include "ui/domain/MCPStatusDotView.h"

#include <QPainter>

#include "assistant/MCPStatusDot.h"
#include "ui/kit/Hue.h"

namespace vantora {

MCPStatusDotView::MCPStatusDotView(bool connected, QWidget* parent)
    : QWidget(parent)
    , m_connected(connected) {
    setFixedSize(sizeHint());
    setAccessibleName(MCPStatusDot::accessibleLabel(connected));
}

void MCPStatusDotView::setConnected(bool connected) {
    // An unchanged state returns early, so repeated reports cause neither a rename nor a repaint.
    if (connected == m_connected) {
        return;
    }
    m_connected = connected;
    // The name is set apart from painting, because update() only redraws the pixels.
    setAccessibleName(MCPStatusDot::accessibleLabel(connected));
    update();
}

QSize MCPStatusDotView::sizeHint() const {
    return {MCPStatusDot::diameter, MCPStatusDot::diameter};
}

void MCPStatusDotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hueSolid(m_connected ? Hue::success : Hue::neutral).resolve(palette()));
    painter.drawEllipse(QRectF(0, 0, MCPStatusDot::diameter, MCPStatusDot::diameter));
}

} // namespace vantora
