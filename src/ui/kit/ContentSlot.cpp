/*
 * Holds one replaceable widget in a layout without margins.
 */
#include "ui/kit/ContentSlot.h"

#include <QVBoxLayout>

#include "ui/kit/WidgetDiscard.h"

namespace vantora {

ContentSlot::ContentSlot(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void ContentSlot::setContent(QWidget* content) {
    // The QPointer turns null if the old content was destroyed elsewhere, so a dangling widget is
    // never removed or discarded.
    if (m_content) {
        m_layout->removeWidget(m_content);
        discardWidget(m_content);
    }
    m_content = content;
    if (content) {
        m_layout->addWidget(content);
        content->show();
    }
}

} // namespace vantora
