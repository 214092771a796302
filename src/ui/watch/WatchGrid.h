#pragma once

#include <QList>
#include <QWidget>

namespace vantora {

// Cards in as many columns of one width, at least the minimum, as the width allows, rows and
// columns 16 apart, each row as tall as its tallest card. The grid places its cells itself:
// every column has the same width, so a cell that changes place only moves, and nothing inside
// it is laid out again.
class WatchGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 300;
    static constexpr int spacing = 16;

    explicit WatchGrid(QList<QWidget*> cells, QWidget* parent = nullptr);

    // The same cells in another order, moved to their new places; nothing is made again.
    void setOrder(QList<QWidget*> cells);
    // Puts the cell in the place of the one at the index, which is deleted; Tab reaches it in
    // its place.
    void replace(qsizetype index, QWidget* cell);
    const QList<QWidget*>& cells() const { return m_cells; }

    static int columnsFor(int width);
    int columns() const { return m_columns; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Gives each cell the place of its index at the grid's width, moving only the cells whose
    // place changed; tells the page when the grid's height changed.
    void place();
    // The rows' heights for the cells in their order.
    QList<int> rowHeights() const;
    // The height all the rows take with the spacing between them.
    static int totalHeight(const QList<int>& rows);
    // Tab goes through the cells from the one at `from` to the one before `to` in the order
    // they are shown, each after the one before it.
    void chainTabOrder(qsizetype from, qsizetype to);

    QList<QWidget*> m_cells;
    int m_columns = 1;
    // The height the page was last told.
    int m_height = 0;
};

} // namespace vantora
