/*
 * Paints a rounded square in the accent wash with a magnifying glass centred on it. The
 * constructor fixes the widget's size, and each paint derives the corner radius and symbol size
 * from the same side.
 */
#include "ui/domain/ExploreTile.h"

#include <QPainter>
#include <QPainterPath>

#include "app/SidebarTexts.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

ExploreTile::ExploreTile(double size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(qRound(size), qRound(size));
    // A decoration: the switcher it sits in speaks for it.
    hideFromAccessibility(*this);
}

void ExploreTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = SidebarTexts::tileCornerRadius(m_size);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, m_size, m_size), radius, radius);
    // Colours are resolved against the widget's palette at each paint, so none is kept that a
    // palette change could outdate.
    painter.fillPath(tile, Palette::accentWash().resolve(palette()));
    const double symbol = SidebarTexts::exploreTileSymbolSize(m_size);
    // Half the leftover space goes on each side: a symbol of 14 in a tile of 28 starts at 7.
    const QRectF area((m_size - symbol) / 2, (m_size - symbol) / 2, symbol, symbol);
    SymbolProvider::paint(painter, area, QStringLiteral("magnifyingglass"),
                        Palette::accent().resolve(palette()));
}

} // namespace vantora
