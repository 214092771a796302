/*
 * Turns a three-quarter arc by a timer that runs between the show and hide events; each tick
 * advances the angle and repaints.
 */
#include "ui/kit/SmallSpinner.h"

#include <QPainter>

#include "ui/kit/Palette.h"

namespace vantora {

SmallSpinner::SmallSpinner(int size, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Loading"));
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 80 ms make a full turn in 960 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void SmallSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Palette::textSecondary().resolve(palette()), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise, so the minus sign makes the
    // arc turn clockwise.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void SmallSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer.start();
}

void SmallSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}

} // namespace vantora
