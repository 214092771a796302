/*
 * Draws a table cell in two passes: the base delegate paints the usual cell, then a capsule goes
 * on top if the model supplies a bar value.
 */
#include "ui/performance/BarCellDelegate.h"

#include <QPainter>

#include "ui/kit/BarGeometry.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/KitPaint.h"

namespace vantora {

BarCellDelegate::BarCellDelegate(int rowHeight, bool gridLines, QObject* parent)
    : TableCellDelegate(rowHeight, gridLines, parent) {}

void BarCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    TableCellDelegate::paint(painter, option, index);
    const QVariant bar = index.data(barRole);
    if (!bar.isValid()) {
        return;
    }
    const auto colour = index.data(barColourRole).value<DynamicColor>();
    const QRect content = contentRect(option.rect);
    // The bar is anchored to the right edge of its 36-pixel slot, so it grows leftwards: a filled
    // width of 9 starts 27 pixels in and ends at 36, next to the text.
    const double filled = BarGeometry::inlineBarWidth(bar.toDouble(), 1.0, barWidth);
    const double top = content.center().y() - BarGeometry::inlineBarHeight / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour.resolve(option.palette));
    painter->drawPath(KitPaint::capsule(
        {content.left() + barWidth - filled, top, filled, BarGeometry::inlineBarHeight}));
    painter->restore();
}

} // namespace vantora
