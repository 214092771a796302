/*
 * Takes items from the front of a layout until none is left, emptying each nested layout before
 * deleting it.
 */
#include "ui/kit/LayoutClearing.h"

#include <QLayout>
#include <QWidget>

#include "ui/kit/WidgetDiscard.h"

namespace vantora {

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        discardWidget(item->widget());
        if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace vantora
