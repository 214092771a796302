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
