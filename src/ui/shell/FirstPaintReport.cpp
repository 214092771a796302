#include "ui/shell/FirstPaintReport.h"

#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "platform/ProcessFigures.h"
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
    if (m_painted || event->type() != QEvent::Paint) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && qobject_cast<const MainWindow*>(widget->window()) != nullptr) {
        m_painted = true;
        // The window's picture reaches the screen when this paint returns; the line follows.
        QTimer::singleShot(0, this, &FirstPaintReport::report);
    }
    return false;
}

void FirstPaintReport::report() {
    qApp->removeEventFilter(this);
    std::fprintf(stderr, "first paint %lld ms, resident %lld KiB, processor %lld ms\n",
                 static_cast<long long>(ProcessFigures::ageMs()),
                 static_cast<long long>(ProcessFigures::residentKiB()),
                 static_cast<long long>(ProcessFigures::processorMs()));
    std::fflush(stderr);
    deleteLater();
}

} // namespace vantora
