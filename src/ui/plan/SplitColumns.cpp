#include "ui/plan/SplitColumns.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace vantora {

SplitColumns::SplitColumns(int leftWidth, QWidget* parent)
    : QWidget(parent)
    , m_leftWidth(leftWidth)
    , m_box(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_leftPane(new QWidget(this))
    , m_rightPane(new QWidget(this))
    , m_left(new QVBoxLayout(m_leftPane))
    , m_right(new QVBoxLayout(m_rightPane)) {
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(24);
    for (QVBoxLayout* column : {m_left, m_right}) {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->setAlignment(Qt::AlignTop);
    }
    m_box->addWidget(m_leftPane, 0);
    m_box->addWidget(m_rightPane, 1);
    arrange();
}

void SplitColumns::setHasRight(bool hasRight) {
    if (m_hasRight != hasRight) {
        m_hasRight = hasRight;
        arrange();
    }
}

void SplitColumns::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void SplitColumns::arrange() {
    m_rightPane->setVisible(m_hasRight);
    const bool beside = sideBySide(width(), m_hasRight);
    const auto direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_box->direction() != direction) {
        m_box->setDirection(direction);
    }
    if (beside) {
        m_leftPane->setFixedWidth(m_leftWidth);
    } else {
        m_leftPane->setMinimumWidth(0);
        m_leftPane->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace vantora
