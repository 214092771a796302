#pragma once

#include <QObject>

class QTableView;

namespace vantora {

// Keeps one column of a table as wide as the width the other columns leave, but never narrower
// than its least width: in a table too narrow for that the column holds its least width and the
// table scrolls sideways. The user does not drag it; it follows the others as they are dragged.
class FillingColumn : public QObject {
    Q_OBJECT

public:
    FillingColumn(QTableView& table, int column, int leastWidth);

    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView& m_table;
    int m_column;
    int m_least;
    bool m_fitting = false;
};

} // namespace vantora
