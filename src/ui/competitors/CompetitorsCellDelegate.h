#pragma once

#include "ui/kit/TableTuner.h"

namespace vantora {

// The competitors table's cells: figures in the primary colour, dashes in the tertiary one,
// and a small ring while an app's kind is being judged.
class CompetitorsCellDelegate : public TableCellDelegate {
    Q_OBJECT

public:
    explicit CompetitorsCellDelegate(int rowHeight, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace vantora
