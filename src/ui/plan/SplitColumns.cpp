#include "ui/plan/SplitColumns.h"

#include <algorithm>

#include <QBoxLayout>
#include <QResizeEvent>

#include "ui/kit/Hairline.h"

namespace vantora {

SplitColumns::SplitColumns(int leftWidth, QWidget* parent)
    : QWidget(parent)
    , m_leftWidth(leftWidth)
    , m_box(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_leftPane(new QWidget(this))
    , m_divider(new Hairline(Qt::Vertical, this))
    , m_rightPane(new QWidget(this))
    , m_left(new QVBoxLayout(m_leftPane))
    , m_right(new QVBoxLayout(m_rightPane)) {
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(gap);
    for (QVBoxLayout* column : {m_left, m_right}) {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
    }
    // The panes sit at the top at the height their width needs: an aligned layout inside them
    // would size its content by the width-blind size hint and clip wrapped text and chips.
    m_box->addWidget(m_leftPane, 0, Qt::AlignTop);
    m_box->addWidget(m_divider, 0);
    m_box->addWidget(m_rightPane, 1, Qt::AlignTop);
    // Room the right column leaves, when it is hidden, goes after the left one.
    m_box->addStretch();
    arrange();
}

int SplitColumns::leftWidthAt(int width, int leftWidth) {
    return width >= sideBySideFrom ? std::min(int(0.52 * width), leftWidth) : width;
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
    m_divider->setVisible(beside);
    // A left column alone keeps its side-by-side width in a row of its own: a stacked box
    // would ask its height at the full width and give it too little for the narrower column.
    const auto direction =
        width() >= sideBySideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_box->direction() != direction) {
        m_box->setDirection(direction);
    }
    m_box->setSpacing(beside ? gap : stackSpacing);
    if (width() >= sideBySideFrom) {
        m_leftPane->setFixedWidth(leftWidthAt(width(), m_leftWidth));
    } else {
        m_leftPane->setMinimumWidth(0);
        m_leftPane->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace vantora
