/*
 * Records paint regions through an event filter that returns false, so the widget still receives
 * the event and paints itself.
 */
#include "support/ui/PaintRegions.h"

#include <QPaintEvent>
#include <QWidget>

namespace vantora::test {

PaintRegions::PaintRegions(QWidget& widget) {
    widget.installEventFilter(this);
}

bool PaintRegions::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        painted += region;
        each += region;
    }
    return false;
}

} // namespace vantora::test
