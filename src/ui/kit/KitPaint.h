#pragma once

#include <QPainterPath>
#include <QRectF>

class QAbstractButton;
class QColor;
class QImage;
class QPainter;
class QPointF;
class QWidget;

namespace vantora {

// Small drawing helpers the kit's painted widgets share.
namespace KitPaint {

// A capsule: a rounded rectangle whose corner radius is half its shorter side.
QPainterPath capsule(const QRectF& rect);
// The quiet capsule of a button that opens a choice, filling the widget: the secondary pill's
// fill for its state, dimmed while disabled, with the focus ring while it has focus. Leaves the
// painter's opacity as the button's.
void choiceCapsule(QPainter& painter, const QAbstractButton& button, bool hovering);
// The up and down chevrons of a button that opens a choice, centred in the square.
void choiceChevrons(QPainter& painter, const QRectF& square, const QColor& colour);
// Draws the picture with its top left at the point, a band of rows at a time: Qt's raster
// engine splits a fill of 96 rows or more across Qt's global thread pool and waits for its
// threads, a wait that a busy computer stretches to many milliseconds, while a band is filled
// on the painting thread.
void drawImageInBands(QPainter& painter, const QPointF& at, const QImage& image);
// Whether the widget is drawn in the dark appearance, from its palette's window lightness.
bool isDark(const QWidget* widget);

} // namespace KitPaint

} // namespace vantora
