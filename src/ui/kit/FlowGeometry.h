#pragma once

#include <optional>

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vantora {

// Lines of items at their ideal sizes, broken like words in a paragraph: an item that would
// end past the width starts a new line, unless it is the first of its line.
namespace FlowGeometry {

// The size the flowed items need for a width (none: one line). The width shrinks to the
// widest line and is cut to the given width when one item alone is wider.
QSizeF size(const QList<QSizeF>& items, double spacing, double lineSpacing,
            std::optional<double> width);

// The top-left corner of each item placed in the bounds; items of a line share its top edge.
QList<QPointF> positions(const QList<QSizeF>& items, double spacing, double lineSpacing,
                         const QRectF& bounds);

} // namespace FlowGeometry

} // namespace vantora
