/*
 * Builds the nested widgets with Qt parents that own them: the window owns the layout and scroll
 * area, the latter the page.
 */
#include "support/ui/ScrolledPage.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace vantora::test {

QWidget* scrolledPage(QWidget& window) {
    auto* outer = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    // Made without a parent, as setWidget takes ownership of the page.
    auto* page = new QWidget;
    scroll->setWidget(page);
    return page;
}

} // namespace vantora::test
