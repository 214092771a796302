#include "ui/kit/SymbolProvider.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include "ui/kit/SymbolGlyph.h"

namespace vantora {
namespace {

struct Symbol {
    const char* theme; // freedesktop icon name, or nullptr
    const char* body;  // SVG elements on a 24-unit grid, stroked in currentColor
};

// Outline drawings on a 24-unit grid (the status symbols, "info.circle" among them, are the
// kit's line symbols and fall through to paintSymbol) with 1.8-unit round strokes; "C" stands for the colour.
const QHash<QString, Symbol>& symbols() {
    static const QHash<QString, Symbol> table{
        {"plus", {"list-add", "<path d='M12 5v14M5 12h14'/>"}},
        {"arrow.right", {"go-next", "<path d='M5 12h14M13 6l6 6-6 6'/>"}},
        {"textformat",
         {nullptr, "<path d='M3 18l5-12 5 12M4.7 14h6.6'/><path d='M15 18v-6a3 3 0 0 1 6 0v6"
                   "M15 15h6'/>"}},
        {"text.alignleft", {"format-justify-left", "<path d='M4 6h16M4 10h10M4 14h16M4 18h10'/>"}},
        {"key.horizontal",
         {nullptr, "<circle cx='7' cy='12' r='4'/><path d='M11 12h10M17 12v3M20 12v2'/>"}},
        {"circle.lefthalf.filled",
         {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M12 3a9 9 0 0 0 0 18z' fill='C'/>"}},
        {"circle.dashed",
         {nullptr, "<circle cx='12' cy='12' r='9' stroke-dasharray='3.2 2.45'/>"}},
        {"arrow.up.forward.square",
         {"go-jump", "<rect x='3.5' y='3.5' width='17' height='17' rx='4'/>"
                     "<path d='M9.5 14.5l5-5M10 9.5h4.5V14'/>"}},
        {"sidebar.trailing",
         {nullptr, "<rect x='2.5' y='4.5' width='19' height='15' rx='3'/><path d='M15 4.5v15'/>"
                   "<path d='M17.2 8.5h1.6M17.2 11h1.6' stroke-width='1.4'/>"}},
        {"magnifyingglass", {"edit-find", "<circle cx='10.5' cy='10.5' r='6'/><path d='M15 15l5 5'/>"}},
        {"xmark.circle.fill",
         {"edit-clear", "<circle cx='12' cy='12' r='9' fill='C'/>"
                        "<path d='M9 9l6 6M15 9l-6 6' stroke='white'/>"}},
        {"tray",
         {nullptr, "<path d='M3 13l3-8h12l3 8v6H3z'/><path d='M3 13h5l1 2h6l1-2h5'/>"}},
        {"magnifyingglass.circle",
         {nullptr, "<circle cx='12' cy='12' r='9.5'/><circle cx='11' cy='11' r='3.5'/>"
                   "<path d='M13.6 13.6l3 3'/>"}},
        {"chart.bar",
         {nullptr, "<path d='M5 20V12M10 20V6M15 20v-9M20 20V9M3 20h19'/>"}},
        {"eye", {nullptr, "<path d='M2 12s4-7 10-7 10 7 10 7-4 7-10 7S2 12 2 12z'/>"
                          "<circle cx='12' cy='12' r='3'/>"}},
        // The watch and explore screens' symbols.
        {"shippingbox", {nullptr, "<path d='M3.5 7.5L12 3l8.5 4.5v9L12 21l-8.5-4.5z'/>"
                                  "<path d='M3.5 7.5L12 12l8.5-4.5M12 12v9M7.8 5.2l8.4 4.5'/>"}},
        {"character.cursor.ibeam",
         {nullptr, "<path d='M3 18l4.5-12 4.5 12M4.7 14h5.6'/><path d='M17 5h4M17 19h4M19 5v14'/>"}},
        {"photo.on.rectangle",
         {nullptr, "<rect x='6.5' y='3.5' width='14' height='11' rx='2'/>"
                   "<path d='M3.5 7.5v10a2 2 0 0 0 2 2h12'/><path d='M6.5 12l4-3.5 3.5 3 2-1.5 4.5 3.5'/>"}},
        {"tag", {nullptr, "<path d='M3.5 12.5V4.5a1 1 0 0 1 1-1h8l8 8-9 9z'/>"
                          "<circle cx='8' cy='8' r='1.5'/>"}},
        {"star", {nullptr, "<path d='M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8-5.2-2.8-5.2 2.8 1-5.8-4.3-4.1 "
                           "5.9-.8z'/>"}},
        {"star.fill", {nullptr, "<path d='M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8-5.2-2.8-5.2 2.8 1-5.8"
                                "-4.3-4.1 5.9-.8z' fill='C'/>"}},
        {"ellipsis", {nullptr, "<circle cx='5.5' cy='12' r='1.2' fill='C'/><circle cx='12' cy='12' "
                               "r='1.2' fill='C'/><circle cx='18.5' cy='12' r='1.2' fill='C'/>"}},
        {"square.grid.2x2", {nullptr, "<rect x='4' y='4' width='6.5' height='6.5' rx='1.5'/>"
                                      "<rect x='13.5' y='4' width='6.5' height='6.5' rx='1.5'/>"
                                      "<rect x='4' y='13.5' width='6.5' height='6.5' rx='1.5'/>"
                                      "<rect x='13.5' y='13.5' width='6.5' height='6.5' rx='1.5'/>"}},
        {"binoculars", {nullptr, "<circle cx='7' cy='15.5' r='4'/><circle cx='17' cy='15.5' r='4'/>"
                                 "<path d='M10 12.5h4M4.5 12.5L7 5h2.5l.5 7.5M19.5 12.5L17 5h-2.5l-.5 7.5'/>"}},
        {"person", {nullptr, "<circle cx='12' cy='8' r='4'/><path d='M4.5 20.5a7.5 7.5 0 0 1 15 0'/>"}},
        {"person.crop.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><circle cx='12' cy='10' r='3'/>"
                                         "<path d='M6.5 18.5a6.5 6.5 0 0 1 11 0'/>"}},
        {"person.2", {nullptr, "<circle cx='9' cy='8.5' r='3.5'/><path d='M2.5 19.5a6.5 6.5 0 0 1 13 0'/>"
                               "<path d='M15.5 5.5a3.5 3.5 0 0 1 0 6.5M18 13.8a6.5 6.5 0 0 1 3.5 5.7'/>"}},
        {"flag", {nullptr, "<path d='M5 21V4M5 4h12l-2.5 4L17 12H5'/>"}},
        {"text.magnifyingglass", {nullptr, "<path d='M3 6h12M3 10h7M3 14h5'/>"
                                           "<circle cx='15.5' cy='15.5' r='3.5'/><path d='M18 18l3 3'/>"}},
        {"checklist", {nullptr, "<path d='M3.5 6.5l1.5 1.5 3-3M3.5 13.5l1.5 1.5 3-3M11 7h9.5M11 14h9.5"
                                "M11 20h9.5M4 20h3'/>"}},
        {"keyboard", {nullptr, "<rect x='2.5' y='6' width='19' height='12' rx='2'/>"
                               "<path d='M6 10h1M9.5 10h1M13 10h1M16.5 10h1M6 14h1M8.5 14h7M17 14h1'/>"}},
        {"questionmark.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M9.5 9.5a2.5 2.5 0 1 1 "
                                          "3.5 2.3c-.7.3-1 .9-1 1.7v.5'/><circle cx='12' cy='17' r='.6' "
                                          "fill='C'/>"}},
        {"doc.on.doc", {nullptr, "<rect x='8' y='7.5' width='11.5' height='13' rx='2'/>"
                                 "<path d='M16 7.5V5.5a2 2 0 0 0-2-2H6.5a2 2 0 0 0-2 2V15a2 2 0 0 0 2 2H8'/>"}},
        {"line.3.horizontal.decrease.circle", {nullptr, "<circle cx='12' cy='12' r='9'/>"
                                                        "<path d='M7.5 9h9M9 12h6M10.5 15h3'/>"}},
    };
    return table;
}

QByteArray svgFor(const Symbol& symbol, const QColor& colour) {
    QByteArray body(symbol.body);
    body.replace("'C'", "'" + colour.name(QColor::HexRgb).toLatin1() + "'");
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='" +
           colour.name(QColor::HexRgb).toLatin1() +
           "' stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round' opacity='" +
           QByteArray::number(colour.alphaF()) + "'>" + body + "</svg>";
}

} // namespace

bool SymbolProvider::has(const QString& name) {
    return symbols().contains(name) || isKnownSymbol(name);
}

void SymbolProvider::paint(QPainter& painter, const QRectF& rect, const QString& name,
                           const QColor& colour) {
    const auto found = symbols().constFind(name);
    if (found == symbols().constEnd()) {
        // The status and table symbols are drawn by the kit's line-symbol painter.
        paintSymbol(painter, name, rect, colour);
        return;
    }
    QSvgRenderer renderer(svgFor(*found, colour));
    const double side = std::min(rect.width(), rect.height());
    renderer.render(&painter, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2,
                                     side, side));
}

QPixmap SymbolProvider::pixmap(const QString& name, int logicalSize, const QColor& colour,
                               qreal dpr) {
    QPixmap image(QSize(logicalSize, logicalSize) * dpr);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(0, 0, logicalSize, logicalSize), name, colour);
    return image;
}

QIcon SymbolProvider::icon(const QString& name, const QColor& colour) {
    // Our drawing in the colour, at both ratios, serves when the theme has no icon.
    QIcon own;
    for (const qreal dpr : {1.0, 2.0}) {
        own.addPixmap(pixmap(name, 16, colour, dpr));
    }
    const auto found = symbols().constFind(name);
    if (found != symbols().constEnd() && found->theme != nullptr) {
        return QIcon::fromTheme(QString::fromLatin1(found->theme), own);
    }
    return own;
}

} // namespace vantora
