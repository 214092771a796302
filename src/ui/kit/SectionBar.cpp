/*
 * Lays its items out in a row and watches another widget, the section, to report its right edge.
 * Resize, move and show events of a visible section each emit sectionEdgeMoved.
 */
#include "ui/kit/SectionBar.h"

#include <QEvent>
#include <QHBoxLayout>

namespace vantora {

SectionBar::SectionBar(QWidget* section, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_row(new QHBoxLayout(this)) {
    m_row->setContentsMargins(20, 10, 20, 6);
    m_row->setSpacing(8);
    // Added before any item, the stretch pushes them all to the trailing end.
    m_row->addStretch(1);
    section->installEventFilter(this);
}

void SectionBar::addItem(QWidget* item) {
    m_row->addWidget(item);
}

bool SectionBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_section && m_section->isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
         event->type() == QEvent::Show)) {
        // A section 600 wide starting at 200 in its window reports 800.
        emit sectionEdgeMoved(
            double(m_section->mapTo(m_section->window(), QPoint(m_section->width(), 0)).x()));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantora
