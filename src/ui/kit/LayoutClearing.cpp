#include "ui/kit/LayoutClearing.h"

#include <QLayout>
#include <QWidget>

#include "ui/kit/FocusKeeping.h"

namespace vantora {

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            if (QWidget* keeper = layout->parentWidget()) {
                keepFocusThroughRebuild(*widget, *keeper);
            }
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace vantora
