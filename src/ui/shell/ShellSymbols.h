#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vantora {

// The symbols of the sidebar and its switchers that the kit does not draw: outline drawings on
// the kit's grid, the kit's own for every other name.
class ShellSymbols {
public:
    static void paint(QPainter& painter, const QRectF& rect, const QString& name,
                      const QColor& colour);
};

} // namespace vantora
