/*
 * Keeps one remembered value and at most one animation per key, and paints tick boxes at a given
 * scale. A delegate reports a key's value with observe, which starts the animation on a change;
 * each animation step asks the view to repaint, and the painting reads the scale of that moment
 * and hands it to paintTickBox. Boxes at rest come from the application-wide pixmap cache instead
 * of being drawn by the style each time.
 */
#include "ui/kit/TickPop.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariantAnimation>

#include "ui/kit/MotionEffects.h"

namespace vantora {

TickPop::TickPop(QWidget* view)
    : QObject(view)
    , m_view(view) {}

void TickPop::observe(const QString& key, bool trigger) {
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        // The first value is only remembered, so rows that come into view already ticked stay
        // still.
        m_entries.insert(key, Entry{trigger, nullptr});
        return;
    }
    if (found->trigger == trigger) {
        return;
    }
    // Stored before the reduced-motion check, so a change made under reduced motion is not taken
    // for a new one once motion is allowed again.
    found->trigger = trigger;
    if (m_reduceMotion) {
        return;
    }
    if (!found->pop) {
        found->pop = new QVariantAnimation(this);
        found->pop->setStartValue(0.0);
        found->pop->setEndValue(tickPopDuration);
        // The value runs evenly from 0 to the duration in seconds over that same time, so the
        // current value is the seconds elapsed, which is what scale() passes on.
        found->pop->setDuration(int(tickPopDuration * 1000));
        connect(found->pop, &QVariantAnimation::valueChanged, this, [this] {
            if (m_view) {
                m_view->update();
            }
        });
    }
    // Starting a running animation does nothing, so it is stopped first to make a quick second
    // change pop from the beginning.
    found->pop->stop();
    found->pop->start();
}

double TickPop::scale(const QString& key) const {
    const QVariantAnimation* pop = animation(key);
    // A finished animation still holds its last value, so its state decides whether the box is at
    // rest.
    if (!pop || pop->state() != QAbstractAnimation::Running) {
        return 1.0;
    }
    return tickPopScale(pop->currentValue().toDouble());
}

QVariantAnimation* TickPop::animation(const QString& key) const {
    const auto found = m_entries.constFind(key);
    return found == m_entries.constEnd() ? nullptr : found->pop;
}

void paintTickBox(QPainter& painter, const QStyleOptionViewItem& option, bool on, double scale) {
    QStyleOptionViewItem box = option;
    // The box looks the same in a selected row, and selection alone makes no second stamp.
    box.state &= ~QStyle::State_Selected;
    box.state |= on ? QStyle::State_On : QStyle::State_Off;
    const QSize size(16, 16);
    box.rect = QRect(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
    painter.save();
    if (scale != 1.0) {
        const QPointF centre = QRectF(box.rect).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    // A box at rest is drawn once per look and stamped: a table shows it on every line, and
    // drawing its outline afresh each time cost a sixth of a table's repaint. A box that pops,
    // or a painter that scales, is drawn as it is.
    if (scale != 1.0 || painter.transform().type() > QTransform::TxTranslate) {
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, &painter, view);
        painter.restore();
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Everything here that changes the look is part of the key; the position is not, as the stamp
    // is drawn at its own origin.
    const QString key = QStringLiteral("vantora-tickbox|%1|%2|%3|%4|%5")
                            .arg(int(box.state))
                            .arg(box.palette.cacheKey())
                            .arg(ratio)
                            .arg(quintptr(style))
                            .arg(int(box.direction));
    QPixmap stamp;
    if (!QPixmapCache::find(key, &stamp)) {
        // In device pixels: at a ratio of 1.5 the 16 pixel box gets a 24 pixel stamp, which stays
        // sharp.
        stamp = QPixmap(QSizeF(QSizeF(size) * ratio).toSize());
        stamp.setDevicePixelRatio(ratio);
        stamp.fill(Qt::transparent);
        QPainter drawing(&stamp);
        drawing.setRenderHints(painter.renderHints());
        QStyleOptionViewItem at = box;
        at.rect = QRect(QPoint(0, 0), size);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &at, &drawing, view);
        // Painting must be over before the pixmap is copied into the cache.
        drawing.end();
        QPixmapCache::insert(key, stamp);
    }
    painter.drawPixmap(box.rect.topLeft(), stamp);
    painter.restore();
}

} // namespace vantora
