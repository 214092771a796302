/*
 * Paints a ring of spokes whose opacity depends on their distance from the current step. A timer
 * advances the step and asks for a repaint. It runs only between the show and hide events, so a
 * hidden spinner causes no repaints.
 */
#include "ui/shell/Spinner.h"

#include <algorithm>

#include <QPainter>

#include "ui/kit/Palette.h"

namespace vantora {

namespace {

constexpr int spinnerSpokes = 8;

} // namespace

Spinner::Spinner(Size size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spinnerSpokes;
        update();
    });
}

QSize Spinner::sizeHint() const {
    const int side = m_size == Size::small ? 16 : 12;
    return {side, side};
}

void Spinner::showEvent(QShowEvent* event) {
    m_timer.start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Palette::textSecondary().resolve(palette());
    const double side = std::min(width(), height());
    const double outer = side / 2;
    const double inner = outer * 0.45;
    painter.translate(width() / 2.0, height() / 2.0);
    for (int spoke = 0; spoke < spinnerSpokes; ++spoke) {
        QColor colour = ink;
        // Adding the spoke count first keeps the remainder from going negative: spoke 0 at step 3
        // gives 5, not -3.
        const int age = (spoke - m_step + spinnerSpokes) % spinnerSpokes;
        // Age 0 keeps the ink's full opacity and age 7 keeps 0.3 of it.
        colour.setAlphaF(ink.alphaF() * (1.0 - 0.8 * age / spinnerSpokes));
        painter.setPen(QPen(colour, side / 8, Qt::SolidLine, Qt::RoundCap));
        // The round cap reaches side / 16 past the line's end, so the line stops that much short
        // of the edge.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + side / 16));
        painter.rotate(-360.0 / spinnerSpokes);
    }
}

} // namespace vantora
