/*
 * Paints a named symbol into a rectangle by building a small SVG document in memory and rendering
 * it with Qt's SVG renderer. The drawings live in a table of element strings, and a lookup by name
 * decides the path: a hit is wrapped in an svg element carrying the stroke settings, a miss is
 * handed on to SymbolProvider unchanged. No state is kept between calls apart from the table
 * itself, and the SVG is parsed again on every paint.
 */
#include "ui/shell/ShellSymbols.h"

#include <algorithm>

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include "ui/kit/SymbolProvider.h"

namespace vantora {

namespace {

// SVG elements on a 24-unit grid, stroked in the colour; "C" fills with it.
const QHash<QString, const char*>& shellSymbolBodies() {
    // Built on the first call and returned by reference, so the iterators from constFind() and
    // constEnd() in paint() belong to one and the same table.
    static const QHash<QString, const char*> table{
        {"list.bullet.clipboard",
         "<rect x='5' y='4' width='14' height='17' rx='2.5'/><path d='M9 3h6v3H9z'/>"
         "<path d='M11 11h5M11 15h5'/><circle cx='8.4' cy='11' r='.6' fill='C'/>"
         "<circle cx='8.4' cy='15' r='.6' fill='C'/>"},
        {"text.magnifyingglass",
         "<path d='M3 6h14M3 10h8M3 14h5'/><circle cx='15.5' cy='14.5' r='3.5'/>"
         "<path d='M18 17l3 3'/>"},
        {"list.number",
         "<path d='M10 6h11M10 12h11M10 18h11'/><path d='M4 4.5l1.5-1v5' stroke-width='1.4'/>"
         "<path d='M3.6 13.2a1.4 1.4 0 1 1 2.4 1L3.6 17h2.8' stroke-width='1.4'/>"},
        {"person.2",
         "<circle cx='9' cy='8' r='3.2'/><path d='M3 19c.5-3.4 3-5 6-5s5.5 1.6 6 5'/>"
         "<path d='M15.5 5.2a3 3 0 0 1 0 5.6M17.5 14.4c1.8.7 3 2.2 3.4 4.6'/>"},
        {"chart.line.uptrend.xyaxis",
         "<path d='M3 3v18h18'/><path d='M6.5 16l4-5 3.5 3 6-7'/>"},
        {"binoculars",
         "<circle cx='6.5' cy='15.5' r='3.8'/><circle cx='17.5' cy='15.5' r='3.8'/>"
         "<path d='M10.3 15.5h3.4M4 12l2-7h3l1 6M20 12l-2-7h-3l-1 6'/>"},
        {"checkmark", "<path d='M5 12.5l4.5 4.5L19 7.5' stroke-width='2.4'/>"},
        {"chevron.up.chevron.down",
         "<path d='M8 9.5l4-4 4 4M8 14.5l4 4 4-4' stroke-width='2.2'/>"},
        {"exclamationmark.triangle.fill",
         "<path d='M12 3.5L2.5 20h19z' fill='C'/>"
         "<path d='M12 9.5v5' stroke='white' stroke-width='2'/>"
         "<circle cx='12' cy='17.3' r='.9' fill='white' stroke='none'/>"},
        {"macwindow",
         "<rect x='2.5' y='4' width='19' height='16' rx='3'/><path d='M2.5 8.5h19'/>"},
        {"arrow.down.circle.fill",
         "<circle cx='12' cy='12' r='10' fill='C'/>"
         "<path d='M12 7v9.5M8 12.8l4 4 4-4' stroke='white' stroke-width='2'/>"},
    };
    return table;
}

} // namespace

// The painter's own state decides where and how strongly the symbol lands.
void ShellSymbols::paint(QPainter& painter, const QRectF& rect, const QString& name,
                         const QColor& colour) {
    const auto found = shellSymbolBodies().constFind(name);
    if (found == shellSymbolBodies().constEnd()) {
        SymbolProvider::paint(painter, rect, name, colour);
        return;
    }
    // The hex form has no alpha, so that travels separately as the svg opacity: a colour of 10,
    // 132, 255 with alpha 128 gives #0a84ff and an opacity of about 0.5.
    const QByteArray hex = colour.name(QColor::HexRgb).toLatin1();
    QByteArray body(*found);
    // The quotes are part of the match, so a letter C within path data would stay as it is. Parts
    // marked white keep their white.
    body.replace("'C'", "'" + hex + "'");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' "
                           "fill='none' stroke='" +
                           hex +
                           "' stroke-width='1.8' stroke-linecap='round' "
                           "stroke-linejoin='round' opacity='" +
                           QByteArray::number(colour.alphaF()) + "'>" + body + "</svg>";
    QSvgRenderer renderer(svg);
    // The viewBox is square, so the target must be too, or the drawing would stretch. A 30 by 20
    // rectangle gives a side of 20, placed 5 in from the left.
    const double side = std::min(rect.width(), rect.height());
    renderer.render(&painter, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2,
                                     side, side));
}

} // namespace vantora
