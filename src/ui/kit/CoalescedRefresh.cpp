#include "ui/kit/CoalescedRefresh.h"

#include <QLayout>
#include <QTimer>
#include <QWidget>

namespace vantora {

CoalescedRefresh::CoalescedRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent)
    , m_refresh(std::move(refresh)) {}

void CoalescedRefresh::request() {
    if (m_queued) {
        return;
    }
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        m_refresh();
    });
}

void swapContent(QLayout& layout, QWidget*& current, QWidget* next) {
    if (current) {
        current->hide();
        layout.removeWidget(current);
        current->deleteLater();
    }
    current = next;
    layout.addWidget(next);
    // Shown now rather than at the next turn of the event loop, so a look right after a refresh
    // sees it.
    if (layout.parentWidget() && layout.parentWidget()->isVisible()) {
        next->show();
    }
}

} // namespace vantora
