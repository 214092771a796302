#pragma once

#include "ui/kit/TableTuner.h"

namespace vantora {

// A subscription plan's cell: its name, then how long one period lasts, quieter, 6 pixels on.
// The model gives the period as durationRole beside the name it displays.
class PlanCellDelegate : public TableCellDelegate {
    Q_OBJECT

public:
    static constexpr int durationRole = Qt::UserRole + 42;
    static constexpr int gap = 6;

    PlanCellDelegate(int rowHeight, bool gridLines, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vantora
