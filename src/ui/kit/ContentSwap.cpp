#include "ui/kit/ContentSwap.h"

#include <QLayout>
#include <QWidget>

#include "ui/kit/WidgetDiscard.h"

namespace vantora {

void swapContent(QLayout& layout, QWidget*& current, QWidget* next) {
    if (current) {
        layout.removeWidget(current);
        discardWidget(current);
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
