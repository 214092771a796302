/*
 * Paints a turning arc, driven by a timer that runs only between showEvent() and hideEvent(), so a
 * hidden spinner asks for no repaints.
 */
#include "ui/publish/BusySpinner.h"

#include <QPainter>

#include "ui/kit/Palette.h"

namespace vantora {

BusySpinner::BusySpinner(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("In progress"));
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Palette::textSecondary().resolve(palette()));
    pen.setWidthF(1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Angles are in sixteenths of a degree: 270 * 16 is three quarters of a circle, and the
    // negated start turns it clockwise.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent*) {
    m_timer.start();
}

void BusySpinner::hideEvent(QHideEvent*) {
    m_timer.stop();
}

} // namespace vantora
