/*
 * Paints a fixed-size decorative tile with an eye glyph, hidden from accessibility tools. Corner
 * and glyph scale with the size, and the colours are resolved at each paint, so a switch between
 * light and dark shows at the next one.
 */
#include "ui/watch/WatchTile.h"

#include <cmath>

#include <QPainter>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

WatchTile::WatchTile(double size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(sizeHint());
    hideFromAccessibility(*this);
}

QSize WatchTile::sizeHint() const {
    // Rounded up so a fractional size is not cut off: 22.5 gives a widget 23 wide, while
    // paintEvent() still draws 22.5.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void WatchTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkPalette(palette());
    const QRectF tile(0, 0, m_size, m_size);
    fillRounded(painter, tile, cornerRadius(m_size), hueWash(Hue::accent).resolve(dark));
    const double glyph = symbolSize(m_size);
    // Centres the glyph: at size 40 it is 16 wide and starts at 12.
    const QRectF box((m_size - glyph) / 2, (m_size - glyph) / 2, glyph, glyph);
    SymbolProvider::paint(painter, box, QStringLiteral("eye"), hueSolid(Hue::accent).resolve(dark));
}

} // namespace vantora
