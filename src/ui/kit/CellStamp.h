#pragma once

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

} // namespace vantora
