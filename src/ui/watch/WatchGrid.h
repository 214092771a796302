#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

namespace vantora {

// Cards in as many equal columns of at least the minimum width as the width allows, rows and
// columns 16 apart.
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int columns);
    // Tab goes through the cells from the one at `from` to the one before `to` in the order
    // they are shown, each after the one before it.
    void chainTabOrder(qsizetype from, qsizetype to);

    QList<QWidget*> m_cells;
    QGridLayout* m_grid;
    int m_columns = 0;
};

} // namespace vantora
