/*
 * Rolls a label from its old text to a new one: roll() keeps the old text, sets the new one and
 * animates the progress from 0 to 1, and paintEvent() draws both texts on their way. At rest the
 * base class paints.
 */
#include "ui/kit/RollingFigure.h"

#include <algorithm>

#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/Motion.h"

namespace vantora {

void paintRollingText(QPainter& painter, const QRectF& box, Qt::Alignment align,
                      const QString& previous, const QString& current, double progress) {
    // A spring may overshoot; the texts then settle from just past their places.
    const double shown = std::clamp(progress, 0.0, 1.5);
    // Both texts move up together, one box height apart. In a box 20 high at 0.25, the old text
    // sits 5 above its place at opacity 0.75 and the new one 15 below at 0.25; at 1.1 the new one
    // is 2 too high.
    const double shift = box.height() * (1.0 - shown);
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * std::clamp(1.0 - shown, 0.0, 1.0));
    painter.drawText(box.translated(0, shift - box.height()), align, previous);
    painter.setOpacity(opacity * std::clamp(shown, 0.0, 1.0));
    painter.drawText(box.translated(0, shift), align, current);
    painter.setOpacity(opacity);
}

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
    // Taken before setFullText() replaces it. A roll cut short by another starts afresh from the
    // text it was heading for.
    m_previousText = fullText();
    m_roll->stop();
    setFullText(text);
    // A figure off screen takes its new text at once, so it is first seen still.
    if (reduceMotion || !isVisible()) {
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
    // From 1 on the base class paints, so an overshoot is not shown here.
    if (!rolling() || m_progress >= 1) {
        FittingLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    paintRollingText(painter, rect(), alignment() | Qt::AlignVCenter, m_previousText, text(),
                     m_progress);
}

} // namespace vantora
