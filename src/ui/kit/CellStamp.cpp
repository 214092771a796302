#include "ui/kit/CellStamp.h"

#include <algorithm>

#include <QLayout>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace vantora {

void stampCell(QPainter& painter, QWidget& view, const QRect& cell,
               const QStyleOptionViewItem& option) {
    drawCellStamp(painter, cellStampPicture(painter, view, cell, option), cell);
}

QPixmap cellStampPicture(const QPainter& painter, QWidget& view, const QRect& cell,
                         const QStyleOptionViewItem& option) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    // Every role counts as set, or the view would fall back to the application's palette.
    QPalette palette = option.palette;
    palette.setResolveMask(~QPalette::ResolveMask(0));
    view.setPalette(palette);
    view.ensurePolished();
    const QSize hint = view.sizeHint();
    const QSize size(std::min(hint.width(), cell.width()), std::min(hint.height(), cell.height()));
    view.resize(size);
    // A view never shown lays out its children only when asked.
    if (QLayout* layout = view.layout()) {
        layout->activate();
    }
    // Drawn through an image of the view's own: rendering straight onto the table's painter
    // places the view differently when the table itself is drawn into an image.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void drawCellStamp(QPainter& painter, const QPixmap& picture, const QRect& cell) {
    const QSize size = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
    painter.drawPixmap(QPoint(cell.left(), cell.top() + (cell.height() - size.height()) / 2),
                       picture);
}

} // namespace vantora
