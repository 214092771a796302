#pragma once

#include "ui/kit/TableTuner.h"

namespace vantora {

// Table cells with a small bar of their value against the column's largest before the text.
// A model gives the bar as barRole (the fraction, 0 to 1) and its colour as barColourRole (a
// DynamicColor); cells without them draw as plain cells.
class BarCellDelegate : public TableCellDelegate {
    Q_OBJECT

public:
    static constexpr int barRole = Qt::UserRole + 40;
    static constexpr int barColourRole = Qt::UserRole + 41;
    static constexpr double barWidth = 36;

    BarCellDelegate(int rowHeight, bool gridLines, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace vantora
