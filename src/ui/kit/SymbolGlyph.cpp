/*
 * Draws line symbols from paths built in code, and shows a symbol in a widget. A name becomes a
 * path on a 16-unit grid, which paintSymbol scales into the caller's box and strokes. The widget
 * goes through SymbolProvider::paint instead, which looks in symbolDrawings first and hands the
 * remaining names to paintSymbol. paintSymbol hands a name back only when symbolDrawings holds it,
 * so an unknown name ends there and the two cannot call each other for ever.
 */
#include "ui/kit/SymbolGlyph.h"

#include <utility>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/SymbolDrawings.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {
namespace {

// Paths on a 16 by 16 grid.
QPainterPath circle() {
    // The radius leaves room for half the 1.5 pen: 8 + 6.8 + 0.75 = 15.55, inside the 16-unit
    // grid.
    QPainterPath path;
    path.addEllipse(QPointF(8, 8), 6.8, 6.8);
    return path;
}

// The tick fills a square with side scale and its top left at origin: scale 6 at (5, 5.5) runs
// from (5, 8.5) through (7.28, 11.5) to (11, 5.5).
QPainterPath tick(double scale, QPointF origin) {
    QPainterPath path;
    path.moveTo(origin + QPointF(0, 0.5) * scale);
    path.lineTo(origin + QPointF(0.38, 1) * scale);
    path.lineTo(origin + QPointF(1, 0) * scale);
    return path;
}

QPainterPath cross(double half, QPointF centre) {
    QPainterPath path;
    path.moveTo(centre + QPointF(-half, -half));
    path.lineTo(centre + QPointF(half, half));
    path.moveTo(centre + QPointF(half, -half));
    path.lineTo(centre + QPointF(-half, half));
    return path;
}

QPainterPath arrow(bool up) {
    QPainterPath path;
    const double tipY = up ? 3 : 13;
    const double tailY = up ? 13 : 3;
    path.moveTo(3, tailY);
    path.lineTo(13, tipY);
    path.moveTo(6, tipY);
    path.lineTo(13, tipY);
    path.lineTo(13, up ? 10 : 6);
    return path;
}

// An unknown name leaves the path empty, which the callers take as no line symbol. filledDot asks
// the caller for a filled dot, which the stroked path does not hold.
QPainterPath symbolPath(const QString& name, bool& filledDot) {
    filledDot = false;
    QPainterPath path;
    if (name == u"info.circle") {
        path = circle();
        path.moveTo(8, 7);
        path.lineTo(8, 11.5);
        filledDot = true;
    } else if (name == u"checkmark.circle") {
        path = circle();
        path.addPath(tick(6, QPointF(5, 5.5)));
    } else if (name == u"xmark.circle") {
        path = circle();
        path.addPath(cross(2.6, QPointF(8, 8)));
    } else if (name == u"exclamationmark.triangle") {
        path.moveTo(8, 1.8);
        path.lineTo(14.8, 14);
        path.lineTo(1.2, 14);
        path.closeSubpath();
        path.moveTo(8, 6);
        path.lineTo(8, 9.8);
        filledDot = true;
    } else if (name == u"hourglass") {
        path.moveTo(4, 2);
        path.lineTo(12, 2);
        path.lineTo(4, 14);
        path.lineTo(12, 14);
        path.closeSubpath();
    } else if (name == u"checkmark") {
        path = tick(10, QPointF(3, 3.5));
    } else if (name == u"xmark") {
        path = cross(4.5, QPointF(8, 8));
    } else if (name == u"pencil") {
        path.moveTo(3, 13);
        path.lineTo(3.6, 10.4);
        path.lineTo(11, 3);
        path.lineTo(13, 5);
        path.lineTo(5.6, 12.4);
        path.closeSubpath();
    } else if (name == u"clock") {
        path = circle();
        path.moveTo(8, 4);
        path.lineTo(8, 8);
        path.lineTo(10.8, 9.6);
    } else if (name == u"arrow.up.right") {
        path = arrow(true);
    } else if (name == u"arrow.down.right") {
        path = arrow(false);
    } else if (name == u"chevron.right") {
        path.moveTo(6, 3);
        path.lineTo(11, 8);
        path.lineTo(6, 13);
    }
    return path;
}

} // namespace

bool isKnownSymbol(const QString& name) {
    bool dot = false;
    return !symbolPath(name, dot).isEmpty() || symbolDrawings().contains(name);
}

void paintSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
    bool dot = false;
    const QPainterPath path = symbolPath(name, dot);
    if (path.isEmpty() || box.isEmpty()) {
        // The kit's drawn symbols serve every name the line set lacks; they never come back here.
        if (!box.isEmpty() && symbolDrawings().contains(name)) {
            SymbolProvider::paint(painter, box, name, colour);
        }
        return;
    }
    const double scale = std::min(box.width(), box.height()) / 16.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A 24 by 16 box gives scale 1 and an offset of (4, 0), which centres the symbol. The offset
    // is already in the box's units, so it has to come before the scaling.
    painter.translate(box.center() - QPointF(8 * scale, 8 * scale));
    painter.scale(scale, scale);
    // The width is in grid units and grows with the scale: 3 in a 32-unit box.
    QPen pen(colour, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The dot sits above the info stem, which starts at 7, and below the exclamation stem,
        // which ends at 9.8.
        const double y = name == u"info.circle" ? 4.8 : 12;
        painter.drawEllipse(QPointF(8, y), 1, 1);
    }
    painter.restore();
}

SymbolGlyph::SymbolGlyph(QString name, int size, DynamicColor colour, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_size(size)
    , m_colour(std::move(colour)) {
    setFixedSize(size, size);
    hideFromAccessibility(*this);
}

void SymbolGlyph::setName(const QString& name) {
    m_name = name;
    update();
}

void SymbolGlyph::setColour(DynamicColor colour) {
    m_colour = std::move(colour);
    update();
}

// Resolving the colour here, not when it is set, lets the glyph follow a change of palette.
void SymbolGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolProvider::paint(painter, QRectF(rect()), m_name, m_colour.resolve(palette()));
}

} // namespace vantora
