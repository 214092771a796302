/*
 * Draws a signed change of places as a triangle with its absolute value, and fades from one change
 * to the next. The change-over has two drivers: setChange runs the widget's own animation, while
 * holdChangeOver stops that and pins a progress given from outside. Both store the old value in
 * m_leaving, and paintEvent asks progress() how far along it is, then paints the old and the new
 * change through paintChange. The size hint covers both values until m_leaving is cleared.
 */
#include "ui/domain/RankDelta.h"

#include <algorithm>
#include <cstdlib>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/TextStyle.h"
#include "ui/domain/RankTexts.h"

namespace vantora {

RankDelta::RankDelta(qint64 change, bool capsule, QWidget* parent)
    : QWidget(parent)
    , m_change(change)
    , m_capsule(capsule) {
    setAccessibleName(RankTexts::deltaSpoken(change));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(change != 0);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        // Dropping the old change lets the size hint shrink to the new one alone, and a change of
        // zero can be hidden now that nothing is left to fade out.
        m_leaving.reset();
        updateGeometry();
        setVisible(m_change != 0);
        update();
    });
}

void RankDelta::setChange(qint64 change, bool reduceMotion) {
    if (change == m_change) {
        return;
    }
    m_leaving = m_change;
    m_change = change;
    m_moves = !reduceMotion;
    setAccessibleName(RankTexts::deltaSpoken(change));
    updateGeometry();
    // Shown even if the new change is zero, because the old one still has to fade out; the
    // finished handler hides the widget afterwards.
    setVisible(true);
    runMotion(m_transition, 0, 1, Motion::forStateChange(reduceMotion));
}

void RankDelta::holdChangeOver(qint64 leaving, double progress, bool moves) {
    // Stopped first, so that the widget's own animation does not keep asking for repaints while
    // the progress comes from the caller.
    m_transition.stop();
    m_leaving = leaving;
    m_moves = moves;
    m_heldProgress = std::clamp(progress, 0.0, 1.0);
    updateGeometry();
    setVisible(m_change != 0 || leaving != 0);
    update();
}

double RankDelta::arrivalOffset(qint64 change, double progress, bool moves) {
    if (!moves || change == 0) {
        return 0;
    }
    // Positive is downwards: at progress 0.25 a gain is drawn 4.5 pixels below its place and a
    // loss 4.5 above, and both reach 0 at progress 1.
    return (change > 0 ? 6.0 : -6.0) * (1.0 - progress);
}

double RankDelta::progress() const {
    // A held progress takes precedence over the animation's value.
    if (m_heldProgress) {
        return *m_heldProgress;
    }
    return isChanging() ? m_transition.currentValue().toDouble() : 1.0;
}

QSize RankDelta::sizeFor(qint64 change) const {
    if (change == 0) {
        return {0, 0};
    }
    const QFontMetrics metrics(pixelFont(font(), 12, QFont::DemiBold));
    const int side = m_capsule ? 7 : 0;
    // The triangle is 7 wide with a gap of 2 before the digits, and a capsule adds 7 on each side:
    // digits 14 wide need 23 pixels, or 37 with a capsule. paintChange uses the same measures, so
    // they must change together.
    return {side * 2 + 7 + 2 + metrics.horizontalAdvance(QString::number(std::llabs(change))),
            metrics.height() + 4};
}

QSize RankDelta::sizeHint() const {
    // While one change gives way to another the room fits both.
    return m_leaving ? sizeFor(m_change).expandedTo(sizeFor(*m_leaving)) : sizeFor(m_change);
}

void RankDelta::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double at = progress();
    if (m_leaving && at < 1) {
        // The old change fades where it stands; only the arriving one is given an offset.
        paintChange(painter, *m_leaving, 1 - at, 0);
    }
    paintChange(painter, m_change, m_leaving ? at : 1, arrivalOffset(m_change, at, m_moves));
}

void RankDelta::paintChange(QPainter& painter, qint64 change, double opacity, double offset) {
    if (change == 0 || opacity <= 0) {
        return;
    }
    painter.save();
    painter.setOpacity(opacity);
    painter.translate(0, offset);
    const Hue hue = change > 0 ? Hue::success : Hue::warning;
    const QSize size = sizeFor(change);
    // Centred, since the widget may be wider than this change while it also makes room for the
    // other: a change 24 wide in a widget of 30 starts at 3.
    const QRectF box((width() - size.width()) / 2.0, 0, size.width(), height());
    if (m_capsule) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hueWash(hue).resolve(palette()));
        painter.drawRoundedRect(box, 6, 6);
    }
    const QColor ink = hueColor(hue).resolve(palette());
    const double left = box.left() + (m_capsule ? 7 : 0);
    const double middle = height() / 2.0;
    QPainterPath triangle;
    // The vertical axis grows downwards, so a gain has its base at middle + 3 and its tip above,
    // and a loss is the mirror image.
    if (change > 0) {
        triangle.moveTo(left, middle + 3);
        triangle.lineTo(left + 7, middle + 3);
        triangle.lineTo(left + 3.5, middle - 3);
    } else {
        triangle.moveTo(left, middle - 3);
        triangle.lineTo(left + 7, middle - 3);
        triangle.lineTo(left + 3.5, middle + 3);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, ink);
    painter.setFont(pixelFont(font(), 12, QFont::DemiBold));
    painter.setPen(ink);
    painter.drawText(QRectF(left + 9, 0, box.right() - left - 9, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QString::number(std::llabs(change)));
    painter.restore();
}

} // namespace vantora
