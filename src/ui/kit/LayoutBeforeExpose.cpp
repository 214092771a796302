#include "ui/kit/LayoutBeforeExpose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace vantora {

namespace {

// A bound on the passes, one level of nested layouts each, so that layouts that keep asking
// for each other cannot hold the window's thread.
constexpr int layoutPassesMost = 32;

// Watches the widget for its native window, and the native window for the window system's
// requests to paint. A child of the widget, so it goes with it.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QWidget& window)
        : QObject(&window)
        , m_window(window) {
        m_window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_passing) {
            m_delivered += event->type() == QEvent::LayoutRequest ? 1 : 0;
            return false;
        }
        // The native window is made, or made anew, with the widget's id.
        if (watched == &m_window && event->type() == QEvent::WinIdChange &&
            m_window.windowHandle() != m_handle) {
            if (m_handle != nullptr) {
                m_handle->removeEventFilter(this);
            }
            m_handle = m_window.windowHandle();
            if (m_handle != nullptr) {
                m_handle->installEventFilter(this);
            }
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
            // Each pass hands the requests posted before it; what they post waits for the next.
            m_passing = true;
            QCoreApplication::instance()->installEventFilter(this);
            for (int pass = 0; pass < layoutPassesMost; ++pass) {
                m_delivered = 0;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (m_delivered == 0) {
                    break;
                }
            }
            QCoreApplication::instance()->removeEventFilter(this);
            m_passing = false;
        }
        return false;
    }

private:
    QWidget& m_window;
    // Held weakly: Qt may destroy the native window without making another.
    QPointer<QWindow> m_handle;
    // While passing, the layout requests the pass under way delivered.
    bool m_passing = false;
    int m_delivered = 0;
};

} // namespace

void layOutBeforeExpose(QWidget& window) {
    new ExposeWatch(window);
}

} // namespace vantora
