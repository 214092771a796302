#include "ui/competitors/CompetitorsCellDelegate.h"

#include <QPainter>

#include "ui/competitors/CompetitorRow.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"

namespace vantora {

CompetitorsCellDelegate::CompetitorsCellDelegate(int rowHeight, QObject* parent)
    : TableCellDelegate(rowHeight, false, parent) {}

void CompetitorsCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                              const QModelIndex& index) const {
    TableCellDelegate::initStyleOption(option, index);
    const bool dark = isDarkPalette(option->palette);
    const bool strong = index.data(Qt::UserRole).toBool();
    const QColor colour = strong ? Palette::textPrimary().resolve(dark)
                                 : hueSolid(Hue::neutral).resolve(dark);
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
    QFont font = option->font;
    font.setPixelSize(13);
    option->font = font;
}

void CompetitorsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    TableCellDelegate::paint(painter, option, index);
    const bool judging = index.column() == int(CompetitorColumn::kind) &&
                         index.data(Qt::DisplayRole).toString().isEmpty() &&
                         !index.data(Qt::AccessibleTextRole).toString().isEmpty();
    if (!judging) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(hueColor(Hue::neutral).resolve(isDarkPalette(option.palette)), 1.5);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    const QRectF ring(option.rect.right() - 8 - 11, option.rect.center().y() - 5.5, 11, 11);
    painter->drawArc(ring, 90 * 16, -270 * 16);
    painter->restore();
}

} // namespace vantora
