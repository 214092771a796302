/*
 * Waits for the view's first paint, scrolls it down and back a pixel on a later turn of the event
 * loop, then deletes itself.
 */
#include "ui/kit/ScrollWarmup.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vantora {

void ScrollWarmup::once(QAbstractScrollArea& area) {
    new ScrollWarmup(*area.viewport());
}

ScrollWarmup::ScrollWarmup(QWidget& view)
    : QObject(&view)
    , m_view(&view) {
    view.installEventFilter(this);
}

bool ScrollWarmup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::Paint && !m_queued) {
        // Further paints before the timer fires must not queue a second scroll.
        m_queued = true;
        // After the paint, once the picture it made is in the window's buffer.
        QTimer::singleShot(0, this, &ScrollWarmup::scroll);
    }
    return false;
}

void ScrollWarmup::scroll() {
    if (m_view && m_view->isVisible()) {
        m_view->scroll(0, 1);
        m_view->scroll(0, -1);
    }
    // Runs even if the view was hidden, so the one attempt is then spent.
    deleteLater();
}

} // namespace vantora
