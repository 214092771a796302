#include "ui/kit/WidgetDiscard.h"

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
    widget->deleteLater();
}

} // namespace vantora
