/*
 * Paints a glass panel inset within its widget, leaving room for the shadow round it.
 */
#include "ui/kit/GlassPanel.h"

#include <QPainter>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

GlassPanel::GlassPanel(double radius, bool shadow, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_shadow(shadow) {
    // Keeps a child layout inside the painted panel, shadow or not: a widget 200 by 100 has a
    // panel 176 by 76 at (12, 4).
    setContentsMargins(shadowMargins());
}

QMargins GlassPanel::shadowMargins() {
    return {12, 4, 12, 20};
}

QRectF GlassPanel::panelRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowMargins()));
}

void GlassPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGlass(painter, panelRect(), m_radius, isDarkPalette(palette()), m_shadow);
}

} // namespace vantora
