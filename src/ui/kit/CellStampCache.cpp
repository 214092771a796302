/*
 * Draws table cells from pictures kept in a size-limited cache, making a picture only on a miss.
 * Both ways in, painting directly and stamping a widget, build the same kind of full key, draw a
 * hit at once, and otherwise render, draw and then store. Shining blocks go through the direct
 * path with the shimmer step added to their key.
 */
#include "ui/kit/CellStampCache.h"

#include <charconv>

#include <QPainter>
#include <QPaintDevice>
#include <QStyleOptionViewItem>
#include <QWidget>

#include "ui/kit/CellStamp.h"
#include "ui/kit/SkeletonGeometry.h"
#include "ui/kit/TableShimmer.h"

namespace vantora {

CellStampCache::CellStampCache(qsizetype bytes)
    : m_pictures(bytes) {}

QString CellStampCache::wholeKey(const QPainter& painter, const QString& key, const QRect& cell,
                                 const QStyleOptionViewItem& option) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The palette's key changes with any of its colours, so light and dark keep apart. The
    // figures are written into one buffer and the key allocated once: a table repainted as it
    // scrolls asks for a key for every cell.
    char figures[96];
    // A cell of 120 by 32 at ratio 1.5 turns key "a" into "a|120x32|", the palette's key, then
    // "|1500". Four separators and four numbers of at most 20 characters each need 84 bytes, so
    // the buffer's 96 suffice; a further figure needs a larger one.
    char* at = figures;
    char* const end = figures + sizeof figures;
    const auto write = [&](char before, long long value) {
        *at++ = before;
        at = std::to_chars(at, end, value).ptr;
    };
    write('|', cell.width());
    write('x', cell.height());
    write('|', option.palette.cacheKey());
    write('|', qRound64(ratio * 1000));
    QString whole;
    whole.reserve(key.size() + (at - figures));
    whole += key;
    whole += QLatin1StringView(figures, at - figures);
    return whole;
}

void CellStampCache::keep(const QString& key, std::unique_ptr<QPixmap> picture) {
    // The cost is the picture's size in bytes: 200 by 40 pixels at 32 bits cost 32000. The width
    // is widened first so that the product is computed in qsizetype.
    const qsizetype bytes = std::max<qsizetype>(
        1, qsizetype(picture->width()) * picture->height() * picture->depth() / 8);
    // The cache takes ownership and deletes a picture at once if it alone exceeds the limit, which
    // is why callers draw before they keep.
    m_pictures.insert(key, picture.release(), bytes);
}

void CellStampCache::paint(QPainter& painter, const QString& key, const QRect& cell,
                           const QStyleOptionViewItem& option, const Paint& paint) {
    if (cell.isEmpty()) {
        return;
    }
    const QString whole = wholeKey(painter, key, cell, option);
    // The pointer belongs to the cache and may dangle after a later insert, so it is used
    // immediately and not stored.
    if (const QPixmap* kept = m_pictures.object(whole)) {
        drawCellStamp(painter, *kept, cell);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    auto picture = std::make_unique<QPixmap>((QSizeF(cell.size()) * ratio).toSize());
    picture->setDevicePixelRatio(ratio);
    picture->fill(Qt::transparent);
    {
        // The inner scope ends this painter before the picture is drawn and handed over; a pixmap
        // should not be used as a source while it is being painted on.
        QPainter inPicture(picture.get());
        inPicture.setRenderHint(QPainter::Antialiasing);
        // The callback gets a rectangle at the origin, not the cell's position, so one picture
        // serves wherever the same key appears.
        paint(inPicture, QRect(QPoint(0, 0), cell.size()));
    }
    drawCellStamp(painter, *picture, cell);
    keep(whole, std::move(picture));
}

void CellStampCache::paintShining(QPainter& painter, const QString& key, const QRect& cell,
                                  const QRect& shines, const QStyleOptionViewItem& option,
                                  TableShimmer* shimmer, const PaintAtPhase& paint) {
    // An empty phase, as when there is no shimmer, means still blocks.
    std::optional<double> phase;
    if (shimmer != nullptr) {
        phase = shimmer->phase(shines);
    }
    if (phase) {
        // Stepping the phase before it enters the key lets nearby frames share a picture.
        phase = SkeletonGeometry::steppedPhase(*phase);
    }
    const QString stepped = key + QStringLiteral("|shine ") +
                            (phase ? QString::number(*phase) : QStringLiteral("still"));
    // The parameter hides the method of the same name, hence the explicit this. Capturing by
    // reference holds because the callback runs before this call returns.
    this->paint(painter, stepped, cell, option,
                [&](QPainter& picture, const QRect& box) { paint(picture, box, phase); });
}

void CellStampCache::stamp(QPainter& painter, const QString& key, const QRect& cell,
                           const QStyleOptionViewItem& option, const Make& make) {
    const QString whole = wholeKey(painter, key, cell, option);
    if (const QPixmap* kept = m_pictures.object(whole)) {
        drawCellStamp(painter, *kept, cell);
        return;
    }
    const std::unique_ptr<QWidget> view = make();
    // A missing view draws nothing and stores nothing, so the next repaint asks for it again.
    if (!view) {
        return;
    }
    auto picture = std::make_unique<QPixmap>(cellStampPicture(painter, *view, cell, option));
    drawCellStamp(painter, *picture, cell);
    keep(whole, std::move(picture));
}

} // namespace vantora
