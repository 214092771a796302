#include "ui/kit/AfterFirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "ui/kit/ShownWhole.h"

namespace vantora {

namespace {

// A window not shown gets its call after the first of these; one shown but not yet drawn (a slow
// start on a busy computer, a window on another desktop) is waited for up to the last.
constexpr int afterFirstPaintPollMs = 1000;
constexpr int afterFirstPaintLatestPolls = 10;

} // namespace

AfterFirstPaint::AfterFirstPaint(QWidget* window, Until until)
    : QObject(window)
    , m_window(window)
    , m_until(until) {
    // Any widget of the window may be the first painted; the filter goes once it has told.
    qApp->installEventFilter(this);
    QTimer::singleShot(afterFirstPaintPollMs, this, &AfterFirstPaint::poll);
}

void AfterFirstPaint::poll() {
    if (m_queued || m_told) {
        return;
    }
    ++m_polls;
    const bool onScreen = m_window->isVisible() && !m_window->isMinimized();
    if (onScreen && m_polls < afterFirstPaintLatestPolls) {
        QTimer::singleShot(afterFirstPaintPollMs, this, &AfterFirstPaint::poll);
        return;
    }
    run();
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (m_queued) {
        return false;
    }
    if (!m_painted && event->type() == QEvent::Paint) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == m_window) {
            m_painted = true;
            if (m_until == Until::firstPaint || ShownWhole::of(*m_window)) {
                queueRun();
            }
        }
        return false;
    }
    // Each later picture is painted by one update of the window: whole when it begins, the
    // screen is whole in the picture it paints. Asking at each widget's paint instead would
    // walk the window's widgets hundreds of times a picture.
    if (m_painted && m_until == Until::screenWhole && watched == m_window &&
        event->type() == QEvent::UpdateRequest && ShownWhole::of(*m_window)) {
        queueRun();
    }
    return false;
}

void AfterFirstPaint::queueRun() {
    m_queued = true;
    // The picture reaches the screen when this paint returns. The call waits one turn more, so
    // that what was queued to follow the paint itself (the start-up report) runs before it.
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &AfterFirstPaint::run); });
}

void AfterFirstPaint::run() {
    if (m_told) {
        return;
    }
    m_told = true;
    qApp->removeEventFilter(this);
    deleteLater();
    emit firstPaintPassed();
}

} // namespace vantora
