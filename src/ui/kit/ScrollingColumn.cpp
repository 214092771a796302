/*
 * Builds a page's scrolling column by nesting an outer layout, a scroll area and a column widget,
 * and hands back the column's still empty layout.
 */
#include "ui/kit/ScrollingColumn.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vantora {

QVBoxLayout* addScrollingColumn(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* column = new QWidget(scroll);
    scroll->setWidget(column);
    return new QVBoxLayout(column);
}

} // namespace vantora
