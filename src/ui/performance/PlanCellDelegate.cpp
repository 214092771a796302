/*
 * Paints a table cell in two passes: the base class draws the displayed name, then the duration
 * from the model is drawn after it in the secondary text colour. The size hint adds the same gap
 * and text width, so a column sized to its contents has room for both.
 */
#include "ui/performance/PlanCellDelegate.h"

#include <QPainter>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Palette.h"

namespace vantora {

PlanCellDelegate::PlanCellDelegate(int rowHeight, bool gridLines, QObject* parent)
    : TableCellDelegate(rowHeight, gridLines, parent) {}

void PlanCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    TableCellDelegate::paint(painter, option, index);
    const QString duration = index.data(durationRole).toString();
    if (duration.isEmpty()) {
        return;
    }
    QStyleOptionViewItem look = option;
    initStyleOption(&look, index);
    const QRect content = contentRect(option.rect);
    // The name's width in the cell's own font sets where the duration starts: a name 100 pixels
    // wide puts it 106 pixels into the content rectangle.
    const int used = look.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    const QRect tail = content.adjusted(used + gap, 0, 0, 0);
    // A name that fills the cell leaves no room, so the duration is left out.
    if (tail.width() <= 0) {
        return;
    }
    painter->save();
    painter->setFont(look.font);
    painter->setPen(Palette::textSecondary().resolve(option.palette));
    painter->drawText(tail, Qt::AlignLeft | Qt::AlignVCenter,
                      look.fontMetrics.elidedText(duration, Qt::ElideRight, tail.width()));
    painter->restore();
}

QSize PlanCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size = TableCellDelegate::sizeHint(option, index);
    const QString duration = index.data(durationRole).toString();
    if (!duration.isEmpty()) {
        size.setWidth(size.width() + gap + option.fontMetrics.horizontalAdvance(duration));
    }
    return size;
}

} // namespace vantora
