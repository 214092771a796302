#pragma once

#include <QLayout>
#include <QList>

namespace vantora {

// A row's cells side by side in columns of set widths; fixed columns shrink towards their
// minimums in proportion to their slack, and filling columns share what is left equally.
class ColumnsLayout : public QLayout {
    Q_OBJECT

public:
    struct Column {
        double width = 0;
        double minWidth = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool fills = false;
    };

    ColumnsLayout(QList<Column> columns, double spacing, QWidget* parent = nullptr);
    ~ColumnsLayout() override;

    // The widths of the columns in an available width.
    static QList<double> columnWidths(const QList<Column>& columns, double available,
                                      double spacing);
    // The width the columns ask for when nothing is offered.
    static double idealWidth(const QList<Column>& columns, double spacing);
    // Where a cell of a natural width sits within its column.
    static double cellOffset(double columnWidth, double naturalWidth, Qt::Alignment alignment);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<Column> m_columns;
    double m_spacing;
    QList<QLayoutItem*> m_items;
};

} // namespace vantora
