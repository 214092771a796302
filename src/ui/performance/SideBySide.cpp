/*
 * Lays its views out in a row or a column and picks between the two again on each resize, from the
 * new width.
 */
#include "ui/performance/SideBySide.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace vantora {

SideBySide::SideBySide(QList<QWidget*> views, int spacing, int minWidth, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_spacing(spacing)
    , m_minWidth(minWidth) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    for (QWidget* view : views) {
        m_layout->addWidget(view, 1, Qt::AlignTop);
    }
}

bool SideBySide::isSideBySide() const {
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void SideBySide::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void SideBySide::arrange(int width) {
    const bool side = fitsSideBySide(width, m_minWidth);
    // The layout's direction is itself the stored state. Leaving early when it already fits avoids
    // invalidating the layout on resizes that do not cross the threshold.
    if (side == isSideBySide()) {
        return;
    }
    m_layout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(side ? m_spacing : stackedSpacing);
}

} // namespace vantora
