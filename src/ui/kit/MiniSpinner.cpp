/*
 * Draws a ring of ticks whose opacity falls off behind a moving lead tick. An endless integer
 * animation supplies the lead, its value changes schedule repaints, and paintEvent derives the
 * whole picture from the current value. Showing the widget starts the animation and hiding it
 * stops it.
 */
#include "ui/kit/MiniSpinner.h"

#include <cmath>

#include <QPainter>

#include "ui/kit/Palette.h"

namespace vantora {

namespace {

constexpr int miniSpinnerTicks = 8;

} // namespace

MiniSpinner::MiniSpinner(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("In progress"));
    m_turn.setStartValue(0);
    // The end value 8 draws the same picture as 0, because the modulo in paintEvent gives both the
    // same ages, so the loop closes without a jump.
    m_turn.setEndValue(miniSpinnerTicks);
    m_turn.setDuration(800);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void MiniSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int lead = m_turn.currentValue().toInt();
    const QColor ink = Palette::textSecondary().resolve(palette());
    const double centre = m_size / 2.0;
    const double outer = m_size / 2.0 - 0.5;
    const double inner = outer * 0.45;
    QPen pen(ink, std::max(1.0, m_size / 8.0), Qt::SolidLine, Qt::RoundCap);
    for (int tick = 0; tick < miniSpinnerTicks; ++tick) {
        const double angle = 2 * M_PI * tick / miniSpinnerTicks;
        // Age counts the steps since the lead passed a tick. With lead 2, tick 2 has age 0 and
        // alpha 1.0, tick 1 has age 1 and alpha 0.9, and tick 3 has age 7 and alpha 0.3.
        const int age = (lead - tick + miniSpinnerTicks) % miniSpinnerTicks;
        QColor shade = ink;
        shade.setAlphaF(1.0 - 0.8 * age / miniSpinnerTicks);
        pen.setColor(shade);
        painter.setPen(pen);
        painter.drawLine(QPointF(centre + inner * std::sin(angle), centre - inner * std::cos(angle)),
                         QPointF(centre + outer * std::sin(angle), centre - outer * std::cos(angle)));
    }
}

void MiniSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn.start();
}

void MiniSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn.stop();
}

} // namespace vantora
