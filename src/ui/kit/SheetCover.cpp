#include "ui/kit/SheetCover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vantora {

namespace {

const char* const sheetCoverName = "sheetCover";

// Whether `window` is `ancestor` or hangs from it (as a child or a transient), at any depth.
bool sheetCoverHangsFrom(const QWindow* window, const QWindow* ancestor) {
    for (const QWindow* at = window; at; at = at->parent(QWindow::IncludeTransients)) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

const QWindow* sheetCoverWindowOf(QObject* object) {
    if (auto* window = qobject_cast<QWindow*>(object)) {
        return window;
    }
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        return widget->window()->windowHandle();
    }
    return nullptr;
}

} // namespace

SheetCover::SheetCover(QObject* parent)
    : QObject(parent) {
    setObjectName(QLatin1String(sheetCoverName));
}

void SheetCover::guard() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication*>(application) ||
        application->findChild<SheetCover*>(QLatin1String(sheetCoverName), Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* cover = new SheetCover(application);
    application->installEventFilter(cover);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, cover, &SheetCover::focusWindowChanged);
}

bool SheetCover::isCovered(const QWindow* window) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!window || !modal || !modal->isVisible()) {
        return false;
    }
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip) {
        return false;
    }
    if (modal->modality() == Qt::ApplicationModal) {
        return !sheetCoverHangsFrom(window, modal);
    }
    // A window-modal sheet covers the windows it hangs from, not itself nor what hangs from it.
    return !sheetCoverHangsFrom(window, modal) && sheetCoverHangsFrom(modal, window);
}

bool SheetCover::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (isCovered(sheetCoverWindowOf(watched))) {
            // Accepted here, an override keeps the key from every shortcut.
            event->accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void SheetCover::focusWindowChanged(QWindow* window) {
    if (!isCovered(window)) {
        return;
    }
    // The sheet asks for the activation back at once, and again after the window system has
    // finished handing it over, should it have handed it to the covered window after all.
    QPointer<QWindow> modal = QGuiApplication::modalWindow();
    if (!modal) {
        return;
    }
    modal->requestActivate();
    QTimer::singleShot(0, this, [modal] {
        if (modal && modal->isVisible() && isCovered(QGuiApplication::focusWindow())) {
            modal->requestActivate();
        }
    });
}

} // namespace vantora
