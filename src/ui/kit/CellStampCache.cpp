#include "ui/kit/CellStampCache.h"

#include <QPainter>
#include <QPaintDevice>
#include <QStyleOptionViewItem>
#include <QWidget>

#include "ui/kit/CellStamp.h"

namespace vantora {

CellStampCache::CellStampCache(qsizetype bytes)
    : m_pictures(bytes) {}

void CellStampCache::stamp(QPainter& painter, const QString& key, const QRect& cell,
                           const QStyleOptionViewItem& option, const Make& make) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The palette's key changes with any of its colours, so light and dark keep apart.
    const QString whole = key + u'|' + QString::number(cell.width()) + u'x' +
                          QString::number(cell.height()) + u'|' +
                          QString::number(option.palette.cacheKey()) + u'|' +
                          QString::number(ratio);
    if (const QPixmap* kept = m_pictures.object(whole)) {
        drawCellStamp(painter, *kept, cell);
        return;
    }
    const std::unique_ptr<QWidget> view = make();
    if (!view) {
        return;
    }
    auto picture = std::make_unique<QPixmap>(cellStampPicture(painter, *view, cell, option));
    drawCellStamp(painter, *picture, cell);
    const qsizetype bytes = std::max<qsizetype>(
        1, qsizetype(picture->width()) * picture->height() * picture->depth() / 8);
    m_pictures.insert(whole, picture.release(), bytes);
}

} // namespace vantora
