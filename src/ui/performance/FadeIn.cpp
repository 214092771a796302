/*
 * Fades a widget in through an opacity effect that owns its own animation, so both go together
 * when the finished fade takes the effect off.
 */
#include "ui/performance/FadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include "ui/kit/Motion.h"

namespace vantora {

void fadeIn(QWidget* widget) {
    auto* effect = new QGraphicsOpacityEffect(widget);
    // Opacity is zero before the effect is attached, so the widget gets no full-strength frame
    // first.
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    const MotionToken& token = Motion::reduced();
    animation->setDuration(token.durationMs());
    animation->setEasingCurve(token.easingCurve());
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    const QPointer<QWidget> shown(widget);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [shown] {
        if (shown) {
            shown->setGraphicsEffect(nullptr);
        }
    });
    animation->start();
}

} // namespace vantora
