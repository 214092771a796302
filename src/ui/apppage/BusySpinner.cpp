/*
 * Draws a short arc circling over a faint ring. An endlessly looping animation supplies the angle
 * and requests a repaint at each step; it runs only between the show and hide events, so a hidden
 * spinner causes no repaints. progressNote sets a small spinner beside a caption.
 */
#include "ui/apppage/BusySpinner.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

BusySpinner::BusySpinner(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("In progress"));
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(900);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn.start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn.stop();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // Size 14 gives a pen of 1.75; below 12 the minimum of 1.5 applies. Insetting by a full pen
    // width keeps the stroke inside the widget.
    const double pen = std::max(1.5, m_size / 8.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = Palette::textTertiary().resolve(pal);
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    QPen arc(Palette::textSecondary().resolve(pal), pen);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign makes
    // it turn clockwise: 90 degrees becomes -1440.
    const int start = static_cast<int>(-m_turn.currentValue().toDouble() * 16);
    painter.drawArc(box, start, 100 * 16);
}

QWidget* progressNote(const QString& text, QWidget* parent) {
    auto* note = new QWidget(parent);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new BusySpinner(14, note));
    row->addWidget(new KitLabel(text, TextStyle::caption, Palette::textSecondary(), note));
    return note;
}

} // namespace vantora
