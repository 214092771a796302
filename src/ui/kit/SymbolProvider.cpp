#include "ui/kit/SymbolProvider.h"

#include <algorithm>
#include <memory>

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include "ui/kit/Palette.h"
#include "ui/kit/SymbolDrawings.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {
namespace {

// The mark inside a filled symbol ("white" in the drawings): white on a deep tint, and dark on a
// light one, where white would vanish (a filled symbol in dark mode's text colour, or on a
// prominent button's white title colour).
QByteArray innerMarkColour(const QColor& colour) {
    const double luminance =
        0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
    return (luminance > 0.7 ? Palette::markOnLight() : Palette::onSolid()).light().name().toLatin1();
}

QByteArray svgFor(const SymbolDrawing& symbol, const QColor& colour) {
    QByteArray body(symbol.body);
    body.replace("'C'", "'" + colour.name(QColor::HexRgb).toLatin1() + "'");
    body.replace("'white'", "'" + innerMarkColour(colour) + "'");
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='" +
           colour.name(QColor::HexRgb).toLatin1() +
           "' stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round' opacity='" +
           QByteArray::number(colour.alphaF()) + "'>" + body + "</svg>";
}

// The drawing parsed once for each colour it is painted in, and kept for the thread that
// paints it: a repaint of a row of chips parsed every chip's drawing anew.
QSvgRenderer& rendererFor(const SymbolDrawing& symbol, const QColor& colour) {
    thread_local QHash<QByteArray, std::shared_ptr<QSvgRenderer>> parsed;
    QByteArray svg = svgFor(symbol, colour);
    auto found = parsed.constFind(svg);
    if (found == parsed.constEnd()) {
        // Symbols times the colours they are drawn in stay few; a program that drew more starts
        // the list again rather than grow it.
        if (parsed.size() >= 512) {
            parsed.clear();
        }
        auto renderer = std::make_shared<QSvgRenderer>(svg);
        found = parsed.insert(std::move(svg), std::move(renderer));
    }
    return **found;
}

} // namespace

QStringList SymbolProvider::drawnNames() {
    QStringList names = symbolDrawings().keys();
    std::sort(names.begin(), names.end());
    return names;
}

bool SymbolProvider::has(const QString& name) {
    return symbolDrawings().contains(name) || isKnownSymbol(name);
}

void SymbolProvider::paint(QPainter& painter, const QRectF& rect, const QString& name,
                           const QColor& colour) {
    const auto found = symbolDrawings().constFind(name);
    if (found == symbolDrawings().constEnd()) {
        // The status and table symbols are drawn by the kit's line-symbol painter.
        paintSymbol(painter, name, rect, colour);
        return;
    }
    QSvgRenderer& renderer = rendererFor(*found, colour);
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

QIcon SymbolProvider::drawnIcon(const QString& name, const QColor& colour) {
    QIcon own;
    for (const qreal dpr : {1.0, 2.0}) {
        own.addPixmap(pixmap(name, 16, colour, dpr));
    }
    return own;
}

QIcon SymbolProvider::icon(const QString& name, const QColor& colour) {
    // Our drawing serves when the theme has no icon.
    QIcon own = drawnIcon(name, colour);
    const auto found = symbolDrawings().constFind(name);
    if (found != symbolDrawings().constEnd() && found->theme != nullptr) {
        return QIcon::fromTheme(QString::fromLatin1(found->theme), own);
    }
    return own;
}

} // namespace vantora
