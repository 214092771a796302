/*
 * Watches a widget's hide and show events, pausing a running animation on the first and resuming a
 * paused one on the second.
 */
#include "ui/kit/AnimationPauser.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QWidget>

namespace vantora {

AnimationPauser::AnimationPauser(QAbstractAnimation* animation, QWidget* widget)
    : QObject(animation)
    , m_animation(animation) {
    widget->installEventFilter(this);
    // A widget that is already hidden sends no hide event, so the first pause is made here.
    if (!widget->isVisible() && animation->state() == QAbstractAnimation::Running) {
        animation->pause();
    }
}

bool AnimationPauser::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Hide && m_animation->state() == QAbstractAnimation::Running) {
        m_animation->pause();
    } else if (event->type() == QEvent::Show &&
               m_animation->state() == QAbstractAnimation::Paused) {
        m_animation->resume();
    }
    return false;
}

} // namespace vantora
