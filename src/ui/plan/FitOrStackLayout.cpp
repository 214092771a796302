/*
 * Arranges items in a row when their natural widths and the gaps fit, and otherwise stacks them
 * from the top. heightForWidth() and setGeometry() both decide through fitsInRow(), so the height
 * reported for a width matches the arrangement then drawn. Sizes are read from the items' hints on
 * each call and not cached.
 */
#include "ui/plan/FitOrStackLayout.h"

#include <algorithm>

namespace vantora {

FitOrStackLayout::FitOrStackLayout(int rowSpacing, int minimumGap, int stackSpacing,
                                   QWidget* parent)
    : QLayout(parent)
    , m_rowSpacing(rowSpacing)
    , m_minimumGap(minimumGap)
    , m_stackSpacing(stackSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FitOrStackLayout::~FitOrStackLayout() {
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FitOrStackLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FitOrStackLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FitOrStackLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// Items 100 and 60 wide with a spacing of 8 and a gap of 20 need 160 + 16 + 20 = 196.
int FitOrStackLayout::rowWidth() const {
    int width = 0;
    for (const QLayoutItem* item : m_items) {
        width += item->sizeHint().width();
    }
    // Between two items the row keeps its spacing on both sides of the flexible gap.
    return width + (m_items.size() > 1 ? 2 * m_rowSpacing + m_minimumGap : 0);
}

int FitOrStackLayout::stackedHeight() const {
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        height += item->sizeHint().height();
    }
    // The clamp keeps an empty layout at height 0 instead of subtracting a spacing.
    return height + int(std::max<qsizetype>(0, m_items.size() - 1)) * m_stackSpacing;
}

bool FitOrStackLayout::fitsInRow(int width) const {
    return rowWidth() <= width;
}

QSize FitOrStackLayout::sizeHint() const {
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        height = std::max(height, item->sizeHint().height());
    }
    return {rowWidth(), height};
}

// The width is only that of the widest item, so a parent can shrink below the row's width and
// bring on the stack.
QSize FitOrStackLayout::minimumSize() const {
    int width = 0;
    for (const QLayoutItem* item : m_items) {
        width = std::max(width, item->sizeHint().width());
    }
    return {width, stackedHeight()};
}

int FitOrStackLayout::heightForWidth(int width) const {
    return fitsInRow(width) ? sizeHint().height() : stackedHeight();
}

void FitOrStackLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (m_items.isEmpty()) {
        return;
    }
    if (fitsInRow(rect.width())) {
        const int rowHeight = sizeHint().height();
        for (qsizetype index = 0; index < m_items.size(); ++index) {
            // QRect::right() is left + width - 1, hence the + 1 below: in a rect 300 wide from 0,
            // an item 60 wide starts at 240.
            const QSize size = m_items[index]->sizeHint();
            // The last item stands at the trailing end; the one before it at the leading edge.
            const int x = index + 1 == m_items.size() && index > 0
                              ? rect.right() + 1 - size.width()
                              : rect.left();
            // Shorter items are centred on the row's height: 30 in a row of 40 starts 5 down.
            m_items[index]->setGeometry(
                QRect(QPoint(x, rect.top() + (rowHeight - size.height()) / 2), size));
        }
        return;
    }
    int y = rect.top();
    for (QLayoutItem* item : m_items) {
        const QSize size = item->sizeHint();
        item->setGeometry(QRect(QPoint(rect.left(), y), size));
        y += size.height() + m_stackSpacing;
    }
}

} // namespace vantora
