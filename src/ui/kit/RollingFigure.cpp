#include "ui/kit/RollingFigure.h"

#include <algorithm>

#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/Motion.h"

namespace vantora {

RollingFigure::RollingFigure(const QString& text, TextStyle style, DynamicColor colour,
                             double minimumScale, QWidget* parent)
    : FittingLabel(text, style, std::move(colour), minimumScale, parent)
    , m_roll(new QVariantAnimation(this)) {
    connect(m_roll, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
}

void RollingFigure::roll(const QString& text, bool reduceMotion) {
    if (text == fullText()) {
        return;
    }
    m_previousText = fullText();
    m_roll->stop();
    setFullText(text);
    if (reduceMotion) {
        m_progress = 1;
    } else {
        runMotion(*m_roll, 0.0, 1.0, Motion::standard());
    }
    update();
}

bool RollingFigure::rolling() const {
    return m_roll->state() == QAbstractAnimation::Running;
}

void RollingFigure::paintEvent(QPaintEvent* event) {
    if (!rolling() || m_progress >= 1) {
        FittingLabel::paintEvent(event);
        return;
    }
    // The spring may overshoot; the texts then settle from just past their places.
    const double progress = std::clamp(m_progress, 0.0, 1.5);
    const int shift = int(height() * (1.0 - progress));
    const Qt::Alignment align = alignment() | Qt::AlignVCenter;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setOpacity(std::clamp(1.0 - progress, 0.0, 1.0));
    painter.drawText(rect().translated(0, shift - height()), align, m_previousText);
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    painter.drawText(rect().translated(0, shift), align, text());
}

} // namespace vantora
