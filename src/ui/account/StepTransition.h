#pragma once

#include <QPoint>
#include <QPointer>
#include <QVariantAnimation>

class QGraphicsOpacityEffect;
class QLabel;
class QWidget;

namespace vantora {

// Moves the sign-in steps on: the new step slides in from the side it comes from while fading
// in, and a picture of the old one slides the other way while fading out. Under reduced motion
// both only cross-fade, quickly.
class StepTransition : public QObject {
    Q_OBJECT

public:
    explicit StepTransition(QObject* parent = nullptr);

    // The horizontal offsets, in pixels, where the entering step starts and where the leaving
    // one ends.
    static double enteringOffset(bool forward, bool reduced);
    static double leavingOffset(bool forward, bool reduced);

    // Call with the old step still shown and the new one already laid out in its place; the
    // old step may be deleted as soon as this returns.
    void run(QWidget* leaving, QWidget* entering, bool forward, bool reduced);
    bool isRunning() const { return m_progress.state() == QAbstractAnimation::Running; }

signals:
    void finished();

private:
    void apply(double progress);
    void settle();

    QVariantAnimation m_progress;
    QPointer<QLabel> m_ghost;
    QPointer<QWidget> m_entering;
    QPointer<QGraphicsOpacityEffect> m_ghostFade;
    QPointer<QGraphicsOpacityEffect> m_enteringFade;
    QPoint m_ghostBase;
    QPoint m_enteringBase;
    double m_enteringOffset = 0;
    double m_leavingOffset = 0;
};

} // namespace vantora
