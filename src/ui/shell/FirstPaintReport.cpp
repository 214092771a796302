/*
 * Watches the application's events in two stages: the first paint inside a main window, then the
 * first update that begins with the screen whole. Each line is queued to the event loop instead of
 * printed in the filter, and the last one removes the filter and the object.
 */
#include "ui/shell/FirstPaintReport.h"

#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "platform/ProcessFigures.h"
#include "ui/kit/ShownWhole.h"
#include "ui/shell/MainWindow.h"

namespace vantora {

FirstPaintReport::FirstPaintReport(QObject* parent)
    : QObject(parent) {
    qApp->installEventFilter(this);
}

FirstPaintReport* FirstPaintReport::startIfAsked(QObject* parent) {
    if (!qEnvironmentVariableIsSet("VANTORA_STARTUP_REPORT")) {
        return nullptr;
    }
    return new FirstPaintReport(parent);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    // The last line is already queued, but the filter stays until it is printed; without this test
    // another update could queue it twice.
    if (m_whole) {
        return false;
    }
    if (!m_painted && event->type() == QEvent::Paint) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The paint may reach a child widget first, so its window is what is tested.
        if (widget != nullptr && qobject_cast<const MainWindow*>(widget->window()) != nullptr) {
            m_painted = true;
            // The window's picture reaches the screen when this paint returns; the line follows.
            QTimer::singleShot(0, this, [this] { report("first paint", false); });
            // A screen whole at its first paint queues both lines, in this order.
            m_whole = ShownWhole::of(*widget->window());
            if (m_whole) {
                QTimer::singleShot(0, this, [this] { report("screen whole", true); });
            }
        }
        return false;
    }
    // Each later picture of the window is painted by one update: whole when it begins, the
    // screen is whole in the picture it paints.
    if (m_painted && event->type() == QEvent::UpdateRequest) {
        const auto* window = qobject_cast<const MainWindow*>(watched);
        if (window != nullptr && ShownWhole::of(*window)) {
            m_whole = true;
            QTimer::singleShot(0, this, [this] { report("screen whole", true); });
        }
    }
    return false;
}

void FirstPaintReport::report(const char* what, bool last) {
    std::fprintf(stderr, "%s %lld ms, resident %lld KiB, processor %lld ms\n", what,
                 static_cast<long long>(ProcessFigures::ageMs()),
                 static_cast<long long>(ProcessFigures::residentKiB()),
                 static_cast<long long>(ProcessFigures::processorMs()));
    std::fflush(stderr);
    if (last) {
        qApp->removeEventFilter(this);
        // Deletion waits for the event loop, since a method of this object is still running.
        deleteLater();
    }
}

} // namespace vantora
