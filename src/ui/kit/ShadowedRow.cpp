/*
 * Paints one shadow for each visible direct child, placed by the child's geometry.
 */
#include "ui/kit/ShadowedRow.h"

#include <QPainter>

namespace vantora {

ShadowedRow::ShadowedRow(double radius, ShadowLayer shadow, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_shadow(shadow) {}

void ShadowedRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Children paint after their parent, so the shadows lie beneath them; deeper descendants are
    // left out.
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            paintShadow(painter, QRectF(child->geometry()), m_radius, m_shadow);
        }
    }
}

} // namespace vantora
