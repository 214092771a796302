#pragma once

#include <QObject>

class QAbstractAnimation;
class QWidget;

namespace vantora {

// Keeps an endless animation running only while its widget is on screen. A widget that is
// hidden, or whose window is minimised, gets a hide event and the animation pauses; shown
// again, it carries on. An animation started before its widget first shows waits for it.
// Belongs to the animation.
class AnimationPauser : public QObject {
    Q_OBJECT

public:
    AnimationPauser(QAbstractAnimation* animation, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractAnimation* m_animation;
};

} // namespace vantora
