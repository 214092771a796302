#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;
class QWidget;

namespace vantora {

// Small drawing helpers the kit's painted widgets share.
namespace KitPaint {

// A capsule: a rounded rectangle whose corner radius is half its shorter side.
QPainterPath capsule(const QRectF& rect);
// Whether the widget is drawn in the dark appearance, from its palette's window lightness.
bool isDark(const QWidget* widget);

} // namespace KitPaint

} // namespace vantora
