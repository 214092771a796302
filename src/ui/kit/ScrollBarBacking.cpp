/*
 * Gives both scroll bars of an area an opaque background in one resolved colour. The object
 * filters the area's events, and a palette change there runs apply again, just as the constructor
 * did at first.
 */
#include "ui/kit/ScrollBarBacking.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace vantora {

ScrollBarBacking::ScrollBarBacking(QAbstractScrollArea& area, const DynamicColor& behind)
    : QObject(&area)
    , m_area(area)
    , m_behind(behind) {
    area.installEventFilter(this);
    apply();
}

void ScrollBarBacking::fill(QAbstractScrollArea& area, const DynamicColor& behind) {
    // Not leaked: the constructor makes the area its parent, so it lives and dies with the area.
    new ScrollBarBacking(area, behind);
}

bool ScrollBarBacking::eventFilter(QObject* watched, QEvent* event) {
    // The bars' colour is their own, so it does not follow a change of appearance by itself.
    if (watched == &m_area && event->type() == QEvent::PaletteChange) {
        apply();
    }
    return QObject::eventFilter(watched, event);
}

void ScrollBarBacking::apply() {
    const QColor colour = m_behind.resolve(m_area.palette());
    for (QScrollBar* bar : {m_area.verticalScrollBar(), m_area.horizontalScrollBar()}) {
        QPalette palette = bar->palette();
        // The palette is set only when the colour differs, which spares the bar a needless palette
        // change.
        if (palette.color(QPalette::Window) != colour) {
            palette.setColor(QPalette::Window, colour);
            bar->setPalette(palette);
        }
        bar->setBackgroundRole(QPalette::Window);
        bar->setAutoFillBackground(true);
    }
}

} // namespace vantora
