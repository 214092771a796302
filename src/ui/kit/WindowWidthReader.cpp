/*
 * Holds two helpers driven by event filters: one tells the frame width of the window its host is
 * in, the other fixes the width of the toolbar item that holds its anchor. Both put their work off
 * to a later turn of the event loop, and their filters return false, so the watched widgets still
 * get each event.
 */
#include "ui/kit/WindowWidthReader.h"

#include <QEvent>
#include <QToolBar>
#include <QWidget>

namespace vantora {

WindowWidthReader::WindowWidthReader(QWidget* host)
    : QObject(host)
    , m_host(host) {
    host->installEventFilter(this);
    follow();
}

bool WindowWidthReader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        follow();
    } else if (watched == m_window && event->type() == QEvent::Resize) {
        report();
    }
    return false;
}

void WindowWidthReader::follow() {
    QWidget* window = m_host ? m_host->window() : nullptr;
    // A host taken out of every window is its own top level, not in a window to measure.
    if (window == m_host) {
        window = nullptr;
    }
    if (window == m_window) {
        return;
    }
    // The filter moves from the old window to the new one, so resizes of a window the host has
    // left are no longer reported.
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        // Reports at once, so a listener learns the new window's width without waiting for a
        // resize.
        report();
    }
}

void WindowWidthReader::report() {
    if (!m_window) {
        return;
    }
    // The width is taken now and told on the next turn; a reader gone by then says nothing.
    const int width = m_window->frameGeometry().width();
    QMetaObject::invokeMethod(
        this,
        [this, width] {
            if (m_window) {
                emit widthChanged(width);
            }
        },
        Qt::QueuedConnection);
}

ToolbarItemWidth::ToolbarItemWidth(QWidget* anchor)
    : QObject(anchor)
    , m_anchor(anchor) {
    anchor->installEventFilter(this);
}

void ToolbarItemWidth::setWidth(int width) {
    m_desired = width;
    // install() reads m_desired when it runs, so of several widths set in one turn the last one
    // holds.
    QMetaObject::invokeMethod(this, &ToolbarItemWidth::install, Qt::QueuedConnection);
}

bool ToolbarItemWidth::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_anchor && event->type() == QEvent::ParentChange) {
        // A new parent may not be in its toolbar yet at this moment, so the search waits until the
        // current handler is done.
        QMetaObject::invokeMethod(this, &ToolbarItemWidth::install, Qt::QueuedConnection);
    }
    return false;
}

void ToolbarItemWidth::install() {
    if (!m_anchor) {
        return;
    }
    QWidget* item = m_anchor;
    // Climbs to the ancestor that is a direct child of the toolbar: for an anchor in a box in a
    // toolbar, that is the box.
    while (item->parentWidget() && !qobject_cast<QToolBar*>(item->parentWidget())) {
        item = item->parentWidget();
    }
    // The climb ended at a top-level widget instead, so nothing is sized until the anchor gets
    // another parent or setWidth() is called again.
    if (!qobject_cast<QToolBar*>(item->parentWidget())) {
        return;
    }
    m_item = item;
    // Skips an item that already has this width, which spares the toolbar a needless new layout.
    if (item->minimumWidth() != m_desired || item->maximumWidth() != m_desired) {
        item->setFixedWidth(m_desired);
        item->updateGeometry();
    }
}

} // namespace vantora
