/*
 * Paints the fill first and the border over it; both colours are resolved at every paint from the
 * current palette, so a switch between light and dark shows at the next repaint.
 */
#include "ui/kit/WellFrame.h"

#include <utility>

#include <QPainter>

#include "ui/kit/SurfacePainting.h"

namespace vantora {

WellFrame::WellFrame(double radius, DynamicColor fill, DynamicColor stroke, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill))
    , m_stroke(std::move(stroke)) {}

void WellFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    fillRounded(painter, rect(), m_radius, m_fill.resolve(dark));
    strokeRoundedInside(painter, rect(), m_radius, m_stroke.resolve(dark), 0.5);
}

} // namespace vantora
