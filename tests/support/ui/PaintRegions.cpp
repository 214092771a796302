#include "support/ui/PaintRegions.h"

#include <QPaintEvent>
#include <QWidget>

namespace vantora::test {

PaintRegions::PaintRegions(QWidget& widget) {
    widget.installEventFilter(this);
}

bool PaintRegions::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        painted += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
}

} // namespace vantora::test
