/*
 * Draws a fit score either as a plain capsule bar or, when the number is shown, by handing the
 * whole drawing to ScoreGauge. The value and width are kept, and the band, texts and fill are
 * worked out from them when needed. A new value refreshes the texts and asks for a repaint.
 */
#include "ui/domain/FitGauge.h"

#include <QPainter>

#include "ui/kit/BarGeometry.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/domain/ScoreGauge.h"

namespace vantora {

FitGauge::FitGauge(double value, double width, bool showsNumber, QWidget* parent)
    : QWidget(parent),
      m_value(value),
      m_width(width),
      m_showsNumber(showsNumber) {
    describe();
}

void FitGauge::setValue(double value) {
    m_value = value;
    describe();
    update();
}

// The score is always in the accessible name, but the tooltip is left empty when the number is
// already on show.
void FitGauge::describe() {
    const QString text = BarGeometry::fitToolTip(m_value);
    setToolTip(m_showsNumber ? QString() : text);
    setAccessibleName(text);
}

QSize FitGauge::sizeHint() const {
    if (m_showsNumber) {
        // A temporary gauge is built only to ask its size. Its spec must stay the same as the one
        // in paintEvent, or the space reserved would not fit what is drawn.
        return ScoreGauge(ScoreGaugeSpec{m_value, BarGeometry::fitBand(m_value),
                                         QStringLiteral("Fit"), std::nullopt, qRound(m_width),
                                         false})
            .sizeHint();
    }
    return {qRound(m_width), qRound(BarGeometry::fitTrackHeight)};
}

void FitGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const Hue band = BarGeometry::fitBand(m_value);
    // The bar keeps its own height and is centred when a layout makes the widget taller.
    const QRectF track(0, (height() - BarGeometry::fitTrackHeight) / 2, m_width,
                 BarGeometry::fitTrackHeight);
    if (m_showsNumber) {
        ScoreGauge::paint(painter, QRectF(rect()),
                          ScoreGaugeSpec{m_value, band, QStringLiteral("Fit"), std::nullopt,
                                         qRound(m_width), false},
                          pal, font());
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::track().resolve(pal));
    painter.drawPath(KitPaint::capsule(track));
    const double fill = BarGeometry::fitFillWidth(m_value, track.width());
    // Nothing is filled at zero width, which leaves the bare track.
    if (fill > 0) {
        painter.setBrush(hueSolid(band).resolve(pal));
        painter.drawPath(KitPaint::capsule(QRectF(track.topLeft(), QSizeF(fill, track.height()))));
    }
}

} // namespace vantora
