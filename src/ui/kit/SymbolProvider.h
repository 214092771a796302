#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace vantora {

// The icons the kit names by symbol ("info.circle", "plus", "arrow.right", …). Tinted symbols
// are drawn from our own small outline drawings so they look the same on every desktop; icons
// for toolbar buttons come from the freedesktop theme where it has a fitting one.
class SymbolProvider {
public:
    // The names of our outline drawings, sorted; the line symbols paintSymbol draws come on top.
    static QStringList drawnNames();
    // Whether we have a drawing for the name.
    static bool has(const QString& name);
    // Draws the symbol in the colour, fitted and centred in the rectangle.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name,
                      const QColor& colour);
    static QPixmap pixmap(const QString& name, int logicalSize, const QColor& colour, qreal dpr);
    // The theme's icon for the name, else our drawing in the palette's text colour.
    static QIcon icon(const QString& name, const QColor& colour);
    // Our drawing in the colour, whatever the theme holds. Nothing is looked up in the theme:
    // the first look reads its index files, which costs a window that is being built.
    static QIcon drawnIcon(const QString& name, const QColor& colour);
};

} // namespace vantora
