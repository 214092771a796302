/*
 * Paints a symbol centred on a washed accent shape, either a disc or a rounded tile, in a widget
 * of fixed size. Colours are resolved at each paint, so a repaint picks up the current light or
 * dark scheme.
 */
#include "ui/kit/StepIcon.h"

#include <QPainter>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

// The negative radius selects the disc.
StepIcon::StepIcon(QString symbol, QWidget* parent)
    : StepIcon(std::move(symbol), 56, 22, -1, parent) {}

StepIcon::StepIcon(QString symbol, int side, int symbolSize, double radius, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_side(side)
    , m_symbolSize(symbolSize)
    , m_radius(radius) {
    setFixedSize(side, side);
    // Decoration: the step's title says what the symbol shows.
    hideFromAccessibility(*this);
}

void StepIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hueWash(Hue::accent).resolve(dark));
    const QRectF box(0, 0, m_side, m_side);
    // Zero is a real radius and gives a square-cornered tile; only negative values mean a disc.
    if (m_radius < 0) {
        painter.drawEllipse(box);
    } else {
        painter.drawRoundedRect(box, m_radius, m_radius);
    }
    // Equal margins centre the symbol: 56 and 22 give 17 on each side. Dividing by 2.0 keeps the
    // half pixel of an odd difference.
    const double inset = (m_side - m_symbolSize) / 2.0;
    SymbolProvider::paint(painter, box.adjusted(inset, inset, -inset, -inset), m_symbol,
                          hueSolid(Hue::accent).resolve(dark));
}

} // namespace vantora
