#include "ui/kit/WidgetDiscard.h"

#include <QRect>
#include <QWidget>

#include "ui/kit/FocusKeeping.h"

namespace vantora {

void discardWidget(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    if (QWidget* keeper = widget->parentWidget()) {
        keepFocusThroughRebuild(*widget, *keeper);
    }
    widget->hide();
    // Qt repaints where a widget stood when it is deleted, even one never shown (a page replaced
    // before its window first showed): hidden, it has nothing there to paint over.
    widget->setGeometry(QRect());
    widget->deleteLater();
}

} // namespace vantora
