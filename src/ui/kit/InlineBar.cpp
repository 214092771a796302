/*
 * Paints one value against a maximum as a capsule whose length comes from BarGeometry at each
 * paint. The colour is resolved at that time too, so it follows the widget's current palette.
 */
#include "ui/kit/InlineBar.h"

#include <utility>

#include <QPainter>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/BarGeometry.h"
#include "ui/kit/KitPaint.h"

namespace vantora {

InlineBar::InlineBar(double value, double max, double width, DynamicColor colour,
                     QWidget* parent)
    : QWidget(parent),
      m_value(value),
      m_max(max),
      m_width(width),
      m_colour(std::move(colour)) {
    // The value it draws is read out beside it; the bar itself says nothing more.
    hideFromAccessibility(*this);
}

QSize InlineBar::sizeHint() const {
    return {qRound(m_width), qRound(BarGeometry::inlineBarHeight)};
}

void InlineBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour.resolve(palette()));
    const double filled = BarGeometry::inlineBarWidth(m_value, m_max, m_width);
    const double top = (height() - BarGeometry::inlineBarHeight) / 2;
    // Measured back from the right end, so the bar grows leftwards: with a width of 60 and 15
    // filled, it runs from 45 to 60.
    painter.drawPath(
        KitPaint::capsule({m_width - filled, top, filled, BarGeometry::inlineBarHeight}));
}

} // namespace vantora
