#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;
class QStyleOptionViewItem;
class QWidget;

namespace vantora {

// Draws a cell view that is never shown into a table cell, at its preferred size within the
// cell, at the leading edge and centred from top to bottom. A table of thousands of
// rows cannot hold a widget per cell, so the views are drawn instead.
void stampCell(QPainter& painter, QWidget& view, const QRect& cell,
               const QStyleOptionViewItem& option);

// The picture stampCell draws of the view, at the painter's pixel ratio.
QPixmap cellStampPicture(const QPainter& painter, QWidget& view, const QRect& cell,
                         const QStyleOptionViewItem& option);
// Draws a picture of cellStampPicture where stampCell draws its view.
void drawCellStamp(QPainter& painter, const QPixmap& picture, const QRect& cell);

} // namespace vantora
