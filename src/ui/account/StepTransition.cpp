/*
 * Animates the change from one sign-in step to the next. The old step is grabbed into a label that
 * floats over the same area, so only the new step stays a live widget, and one progress value from
 * 0 to 1 drives the position and opacity of both. run sets up the pair, apply places them for each
 * value, and settle removes the label and returns the new step to its layout, whether the motion
 * ends or a new run cuts it short.
 */
#include "ui/account/StepTransition.h"

#include <algorithm>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>

#include "ui/kit/Motion.h"

namespace vantora {

namespace {

constexpr double stepTransitionSlide = 24;

} // namespace

StepTransition::StepTransition(QObject* parent)
    : QObject(parent) {
    connect(&m_progress, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
    connect(&m_progress, &QAbstractAnimation::finished, this, [this] {
        settle();
        emit finished();
    });
}

double StepTransition::enteringOffset(bool forward, bool reduced) {
    if (reduced) {
        return 0;
    }
    // Going forward, the new step starts at +24 and the picture ends at -24; at progress 0.5 they
    // stand at +12 and -12.
    return forward ? stepTransitionSlide : -stepTransitionSlide;
}

double StepTransition::leavingOffset(bool forward, bool reduced) {
    return -enteringOffset(forward, reduced);
}

void StepTransition::run(QWidget* leaving, QWidget* entering, bool forward, bool reduced) {
    if (isRunning()) {
        // stop() does not emit finished, so the interrupted run is settled by hand before new
        // widgets are recorded.
        m_progress.stop();
        settle();
    }
    if (leaving == nullptr || entering == nullptr || !leaving->isVisible()) {
        return;
    }
    QWidget* area = leaving->parentWidget();
    m_ghost = new QLabel(area);
    m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ghost->setPixmap(leaving->grab());
    m_ghost->setGeometry(leaving->geometry());
    m_ghostBase = leaving->pos();
    m_ghostFade = new QGraphicsOpacityEffect(m_ghost);
    m_ghost->setGraphicsEffect(m_ghostFade);
    m_ghost->show();
    m_ghost->raise();
    if (area != nullptr && area->layout() != nullptr) {
        // The new step must have its final place before its position is taken as the base the
        // slide ends on.
        area->layout()->activate();
    }
    m_entering = entering;
    m_enteringBase = entering->pos();
    m_enteringFade = new QGraphicsOpacityEffect(entering);
    entering->setGraphicsEffect(m_enteringFade);
    m_enteringOffset = enteringOffset(forward, reduced);
    m_leavingOffset = leavingOffset(forward, reduced);
    apply(0);
    runMotion(m_progress, 0, 1, Motion::forStateChange(reduced));
}

void StepTransition::apply(double progress) {
    // Only the opacity is clamped: a progress outside 0 to 1 still carries the positions past
    // their ends.
    const double shown = std::clamp(progress, 0.0, 1.0);
    if (m_ghost) {
        m_ghost->move(m_ghostBase + QPoint(int(std::lround(m_leavingOffset * progress)), 0));
        if (m_ghostFade) {
            m_ghostFade->setOpacity(1 - shown);
        }
    }
    if (m_entering) {
        m_entering->move(m_enteringBase +
                         QPoint(int(std::lround(m_enteringOffset * (1 - progress))), 0));
        if (m_enteringFade) {
            m_enteringFade->setOpacity(shown);
        }
    }
}

void StepTransition::settle() {
    delete m_ghost;
    if (m_entering) {
        // Handing the step back to its layout puts it exactly in place.
        m_entering->setGraphicsEffect(nullptr);
        m_entering->move(m_enteringBase);
        if (QWidget* area = m_entering->parentWidget(); area != nullptr && area->layout()) {
            area->layout()->invalidate();
        }
    }
    m_entering = nullptr;
}

} // namespace vantora
