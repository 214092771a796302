/*
 * Paints a three-quarter arc that a timer turns by 30 degrees every 50 milliseconds, a full turn
 * in 12 steps or 600 milliseconds. The timer runs between the show and hide events, so a hidden
 * spinner costs no wake-ups.
 */
#include "ui/competitors/BusySpinner.h"

#include <QPainter>

#include "ui/kit/Hue.h"

namespace vantora {

BusySpinner::BusySpinner(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("In progress"));
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the size but stays at least 1.5 wide: 12 gives 1.5, 24 gives 3.
    QPen pen(hueColor(Hue::neutral).resolve(palette()), qMax(1.5, m_size / 8.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double inset = pen.widthF();
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the negated start makes
    // the arc turn clockwise.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent*) {
    m_timer.start();
}

void BusySpinner::hideEvent(QHideEvent*) {
    m_timer.stop();
}

} // namespace vantora
