/*
 * Paints a filled circle with a symbol centred on it, in a widget fixed to the circle's diameter.
 * The constructor stores the sizes and the two colours, and paintEvent resolves those colours
 * against the widget's current palette each time, so no resolved colour is kept that could go
 * stale.
 */
#include "ui/kit/SymbolDisc.h"

#include <QPainter>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

SymbolDisc::SymbolDisc(QString symbol, int symbolSize, int diameter, DynamicColor tint,
                       DynamicColor fill, double fillOpacity, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_symbolSize(symbolSize)
    , m_diameter(diameter)
    , m_tint(std::move(tint))
    , m_fill(std::move(fill))
    , m_fillOpacity(fillOpacity) {
    setFixedSize(diameter, diameter);
    hideFromAccessibility(*this);
}

void SymbolDisc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would outline the circle.
    painter.setPen(Qt::NoPen);
    painter.setOpacity(m_fillOpacity);
    painter.setBrush(m_fill.resolve(palette()));
    painter.drawEllipse(QRectF(rect()));
    // Only the circle is translucent. The painter's opacity would otherwise carry over and fade
    // the symbol too.
    painter.setOpacity(1.0);
    // Half the difference goes on each side; dividing by 2.0 keeps the half pixel, so a symbol of
    // 15 in a disc of 28 is inset by 6.5. A symbol larger than the disc gives a negative inset and
    // is clipped at the widget's edge.
    const double inset = (m_diameter - m_symbolSize) / 2.0;
    SymbolProvider::paint(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_symbol,
                          m_tint.resolve(palette()));
}

} // namespace vantora
