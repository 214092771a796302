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

// Counts the layout requests delivered anywhere while it is installed on the application.
class DeliveredLayouts : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        Q_UNUSED(watched);
        count += event->type() == QEvent::LayoutRequest ? 1 : 0;
        return false;
    }
};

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
            layOutWaitingRequests();
        }
        return false;
    }

private:
    QWidget& m_window;
    // Held weakly: Qt may destroy the native window without making another.
    QPointer<QWindow> m_handle;
};

// Watches a window for its own requests to repaint what changed in it. A child of the window,
// so it goes with it.
class RepaintWatch : public QObject {
public:
    explicit RepaintWatch(QWidget& window)
        : QObject(&window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        Q_UNUSED(watched);
        if (event->type() == QEvent::UpdateRequest) {
            layOutWaitingRequests();
        }
        return false;
    }
};

} // namespace

void layOutBeforeExpose(QWidget& window) {
    new ExposeWatch(window);
}

void layOutBeforeRepaint(QWidget& window) {
    new RepaintWatch(window);
}

int layOutWaitingRequests() {
    // A request handed out here may lead Qt to ask for this again; the passes under way go on.
    static bool passing = false;
    if (passing) {
        return 0;
    }
    passing = true;
    DeliveredLayouts delivered;
    QCoreApplication::instance()->installEventFilter(&delivered);
    // Each pass hands the requests posted before it; what they post waits for the next.
    int handedOut = 0;
    for (int pass = 0; pass < layoutPassesMost; ++pass) {
        delivered.count = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        handedOut += delivered.count;
        if (delivered.count == 0) {
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&delivered);
    passing = false;
    return handedOut;
}

} // namespace vantora
