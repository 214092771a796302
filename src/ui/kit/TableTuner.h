#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>

#include "ui/kit/TableShimmer.h"

class QAbstractItemView;
class QTableView;

namespace vantora {

class MotionPreference;

// The program's look and keys for a table: Tab leaves it for the next control, the current row
// outlined while the table has focus, fixed row height, alternating rows or horizontal grid
// lines, no system selection highlight (cells paint their own), header titles 5 pixels in from
// the left unless right-aligned, and optionally a last column that fills the width. Applying it
// again changes nothing further.
struct TableTuner {
    int rowHeight = 28;
    bool alternates = false;
    bool fillsLastColumn = false;

    void apply(QTableView& table) const;
};

// A horizontal header whose titles sit 5 pixels in from the section's left edge, except for
// right-aligned ones. Its headings answer clicks, as a table's own header's do.
class InsetHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit InsetHeaderView(QWidget* parent = nullptr);

    static constexpr int inset = 5;
    // The rectangle a title is drawn in.
    static QRect titleRect(const QRect& section, Qt::Alignment alignment);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// Frames every cell: 8 pixels of padding at both sides, at least the row height less 8 high,
// the selection fill behind a selected row, and a separator under each row when the table has
// grid lines.
class TableCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TableCellDelegate(int rowHeight, bool gridLines, QObject* parent = nullptr);

    static QRect contentRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The selection's fill and the row's separator alone, for cells that draw all of their
    // content themselves and so need not lay out an empty styled item first.
    void paintBackdrop(QPainter* painter, const QStyleOptionViewItem& option) const;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Makes the loading blocks painted in `view`'s cells shine, as skeleton blocks do.
    void shimmerIn(QAbstractItemView& view, const MotionPreference* motion);
    // The shine of the loading blocks; none before shimmerIn, and the blocks then stay still.
    TableShimmer* shimmer() const { return m_shimmer; }

private:
    void paintSeparator(QPainter* painter, const QStyleOptionViewItem& option, bool dark) const;

    int m_rowHeight;
    bool m_gridLines;
    QPointer<TableShimmer> m_shimmer;
};

} // namespace vantora
