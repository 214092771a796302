/*
 * Draws a change of places as a triangle and a number, the drawn sign being carried by the
 * triangle's direction and the colour. The change is fixed at construction. sizeHint and
 * paintEvent lay out the same pieces, so their paddings and font must be altered together.
 */
#include "ui/rankings/RankDelta.h"

#include <cstdlib>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Hue.h"
#include "ui/kit/TextStyle.h"
#include "ui/rankings/RankTexts.h"

namespace vantora {

RankDelta::RankDelta(qint64 change, bool capsule, QWidget* parent)
    : QWidget(parent)
    , m_change(change)
    , m_capsule(capsule) {
    setAccessibleName(RankTexts::deltaSpoken(change));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(change != 0);
}

QSize RankDelta::sizeHint() const {
    if (m_change == 0) {
        return {0, 0};
    }
    const QFontMetrics metrics(pixelFont(font(), 12, QFont::DemiBold));
    const int side = m_capsule ? 7 : 0;
    // For a change of -12 on a capsule this is 14 of padding, 7 for the triangle and a gap of 2,
    // so 23 pixels plus the width of "12".
    return {side * 2 + 7 + 2 + metrics.horizontalAdvance(QString::number(std::llabs(m_change))),
            metrics.height() + 4};
}

void RankDelta::paintEvent(QPaintEvent*) {
    if (m_change == 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Hue hue = m_change > 0 ? Hue::success : Hue::warning;
    if (m_capsule) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hueWash(hue).resolve(palette()));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QColor ink = hueColor(hue).resolve(palette());
    const double left = m_capsule ? 7 : 0;
    const double middle = height() / 2.0;
    QPainterPath triangle;
    // Painter y grows downwards, so a tip at middle - 3 points up for a gain and one at middle + 3
    // points down for a loss.
    if (m_change > 0) {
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
    painter.drawText(QRectF(left + 9, 0, width() - left - 9, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::number(std::llabs(m_change)));
}

} // namespace vantora
