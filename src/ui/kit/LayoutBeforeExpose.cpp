#include "ui/kit/LayoutBeforeExpose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vantora {

namespace {

// A bound on the passes, one level of nested layouts each, so that layouts that keep asking
// for each other cannot hold the window's thread.
constexpr int layoutPassesMost = 32;

} // namespace

LayoutBeforeExpose::LayoutBeforeExpose(QWidget* window)
    : QObject(window)
    , m_window(window) {
    m_window->installEventFilter(this);
}

bool LayoutBeforeExpose::eventFilter(QObject* watched, QEvent* event) {
    if (m_layingOut) {
        if (event->type() == QEvent::LayoutRequest) {
            ++m_delivered;
        }
        return false;
    }
    // The native window is made, or made anew, with the widget's id.
    if (watched == m_window && event->type() == QEvent::WinIdChange) {
        QWindow* handle = m_window->windowHandle();
        if (handle != m_watched) {
            if (m_watched != nullptr) {
                m_watched->removeEventFilter(this);
            }
            m_watched = handle;
            if (m_watched != nullptr) {
                m_watched->installEventFilter(this);
            }
        }
    } else if (watched == m_watched && event->type() == QEvent::Expose && m_watched->isExposed()) {
        layOutWaiting();
    }
    return false;
}

void LayoutBeforeExpose::layOutWaiting() {
    // Each pass hands the requests posted before it; what they post in turn waits for the next.
    m_layingOut = true;
    QCoreApplication::instance()->installEventFilter(this);
    for (int pass = 0; pass < layoutPassesMost; ++pass) {
        m_delivered = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (m_delivered == 0) {
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(this);
    m_layingOut = false;
}

} // namespace vantora
