#include "ui/watch/WatchGrid.h"

#include <algorithm>
#include <utility>

#include <QGridLayout>
#include <QResizeEvent>

namespace vantora {

WatchGrid::WatchGrid(QList<QWidget*> cells, QWidget* parent)
    : QWidget(parent)
    , m_cells(std::move(cells))
    , m_grid(new QGridLayout(this)) {
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(spacing);
    m_grid->setVerticalSpacing(spacing);
    place(1);
}

int WatchGrid::columnsFor(int width) {
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

void WatchGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(columnsFor(event->size().width()));
}

void WatchGrid::setOrder(QList<QWidget*> cells) {
    if (cells == m_cells) {
        return;
    }
    if (cells.size() != m_cells.size()) {
        for (QWidget* cell : std::as_const(m_cells)) {
            m_grid->removeWidget(cell);
        }
        m_cells = std::move(cells);
        const int columns = m_columns;
        m_columns = 0;
        place(columns);
        chainTabOrder(1, m_cells.size());
        return;
    }
    // Only the cells whose place changed leave the grid and come back: a renamed app moves
    // one card and the few between its old place and its new, not every cell.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        if (m_cells[index] != cells[index]) {
            m_grid->removeWidget(m_cells[index]);
            first = first < 0 ? index : first;
            last = index;
        }
    }
    const QList<QWidget*> before = std::exchange(m_cells, std::move(cells));
    for (qsizetype index = first; index <= last; ++index) {
        if (before[index] != m_cells[index]) {
            m_grid->addWidget(m_cells[index], int(index / m_columns), int(index % m_columns));
        }
    }
    chainTabOrder(std::max<qsizetype>(1, first), last + 2);
}

void WatchGrid::replace(qsizetype index, QWidget* cell) {
    QWidget* old = std::exchange(m_cells[index], cell);
    delete m_grid->replaceWidget(old, cell);
    delete old;
    if (index > 0) {
        QWidget::setTabOrder(m_cells[index - 1], cell);
    }
    if (index + 1 < m_cells.size()) {
        QWidget::setTabOrder(cell, m_cells[index + 1]);
    }
}

void WatchGrid::chainTabOrder(qsizetype from, qsizetype to) {
    for (qsizetype index = from; index < std::min(to, m_cells.size()); ++index) {
        QWidget::setTabOrder(m_cells[index - 1], m_cells[index]);
    }
}

void WatchGrid::place(int columns) {
    if (columns == m_columns) {
        return;
    }
    for (QWidget* cell : std::as_const(m_cells)) {
        m_grid->removeWidget(cell);
    }
    for (int column = 0; column < std::max(columns, m_columns); ++column) {
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
    }
    m_columns = columns;
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        m_grid->addWidget(m_cells[index], int(index / columns), int(index % columns));
    }
}

} // namespace vantora
