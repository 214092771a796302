/*
 * Places a set of widgets in equal columns by hand, without a Qt layout. A resize picks the column
 * count, then place() turns each cell's index into a row and column and derives the tops from the
 * row heights. Layout requests from cells, a new order and a replaced cell all end in place() too.
 * The height it arrives at feeds the size hints, so the parent hears of a change through
 * updateGeometry().
 */
#include "ui/watch/WatchGrid.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QRect>
#include <QResizeEvent>

namespace vantora {

namespace {

// The height a cell asks for: its hint, within what it allows.
int watchGridCellHeight(const QWidget* cell) {
    // A plain widget without a layout hints no height, so a set minimum height is what gives it
    // one here. The maximum is applied last and wins over both.
    const int least = std::max(cell->minimumSizeHint().height(), cell->minimumHeight());
    return std::min(std::max(cell->sizeHint().height(), least), cell->maximumHeight());
}

} // namespace

WatchGrid::WatchGrid(QList<QWidget*> cells, QWidget* parent)
    : QWidget(parent)
    , m_cells(std::move(cells)) {
    for (QWidget* cell : std::as_const(m_cells)) {
        cell->setParent(this);
    }
    // One column is assumed until the first resize; placing now gives the size hints a height
    // before that.
    place();
}

int WatchGrid::columnsFor(int width) {
    // The added spacing stands for the gap the last column lacks: 932 gives 948 / 316 = 3 columns,
    // 931 gives 2.
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

QSize WatchGrid::sizeHint() const {
    return {m_columns * minimumColumnWidth + (m_columns - 1) * spacing, m_height};
}

QSize WatchGrid::minimumSizeHint() const {
    int widest = 0;
    for (const QWidget* cell : m_cells) {
        widest = std::max(widest, cell->minimumSizeHint().width());
    }
    return {widest, m_height};
}

void WatchGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Must come before place(), which divides by the column count.
    m_columns = columnsFor(event->size().width());
    place();
}

bool WatchGrid::event(QEvent* event) {
    // A cell whose hint changed asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest) {
        place();
    }
    return QWidget::event(event);
}

void WatchGrid::setOrder(QList<QWidget*> cells) {
    if (cells == m_cells) {
        return;
    }
    if (cells.size() != m_cells.size()) {
        m_cells = std::move(cells);
        place();
        chainTabOrder(1, m_cells.size());
        return;
    }
    // Only the cells whose place changed move, and Tab is chained again over their span.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        if (m_cells[index] != cells[index]) {
            first = first < 0 ? index : first;
            last = index;
        }
    }
    m_cells = std::move(cells);
    place();
    // The cell after the last changed one also has a new predecessor, hence + 2 for an exclusive
    // end. Swapping 2 and 4 chains 2 to 5; a start of 0 becomes 1, as each link needs a cell
    // before it.
    chainTabOrder(std::max<qsizetype>(1, first), last + 2);
}

void WatchGrid::replace(qsizetype index, QWidget* cell) {
    QWidget* old = std::exchange(m_cells[index], cell);
    cell->setParent(this);
    // Read before the old cell is deleted, which happens at once, so callers must hold no pointer
    // to it.
    cell->setGeometry(old->geometry());
    delete old;
    if (index > 0) {
        QWidget::setTabOrder(m_cells[index - 1], cell);
    }
    if (index + 1 < m_cells.size()) {
        QWidget::setTabOrder(cell, m_cells[index + 1]);
    }
    place();
    if (isVisible()) {
        // A child added to a parent already shown stays hidden until told otherwise.
        cell->show();
    }
}

void WatchGrid::chainTabOrder(qsizetype from, qsizetype to) {
    for (qsizetype index = from; index < std::min(to, m_cells.size()); ++index) {
        QWidget::setTabOrder(m_cells[index - 1], m_cells[index]);
    }
}

QList<int> WatchGrid::rowHeights() const {
    // Rounds up, so 7 cells in 3 columns give 3 rows, and no cells give none.
    QList<int> rows((m_cells.size() + m_columns - 1) / m_columns, 0);
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        int& row = rows[index / m_columns];
        row = std::max(row, watchGridCellHeight(m_cells[index]));
    }
    return rows;
}

int WatchGrid::totalHeight(const QList<int>& rows) {
    int height = 0;
    for (const int row : rows) {
        height += row;
    }
    return height + std::max<int>(0, int(rows.size()) - 1) * spacing;
}

void WatchGrid::place() {
    const QList<int> rows = rowHeights();
    const int columnWidth = std::max(0, (width() - (m_columns - 1) * spacing) / m_columns);
    // The pixels left over widen the gaps by one at most, so the last column ends at the edge.
    const int leftOver = std::max(0, width() - m_columns * columnWidth - (m_columns - 1) * spacing);
    int top = 0;
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        const qsizetype row = index / m_columns;
        const int column = int(index % m_columns);
        // At width 1000 with 3 columns of 322, 2 pixels are left: the columns shift by 0, 1 and 2,
        // and the last ends at 1000.
        const int gaps = m_columns > 1 ? column * leftOver / (m_columns - 1) : 0;
        const QRect spot(column * (columnWidth + spacing) + gaps, top, columnWidth, rows[row]);
        if (m_cells[index]->geometry() != spot) {
            m_cells[index]->setGeometry(spot);
        }
        if (column == m_columns - 1) {
            top += rows[row] + spacing;
        }
    }
    const int height = totalHeight(rows);
    if (height != m_height) {
        m_height = height;
        updateGeometry();
    }
}

} // namespace vantora
