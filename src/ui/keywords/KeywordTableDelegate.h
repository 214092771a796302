#pragma once

#include "ui/kit/TableTuner.h"

namespace vantora {

class KeywordTableModel;
class KeywordTableProxy;

// Paints the keywords table's cells: group headers across the row, gauges for the figures,
// short texts for rank, chance and trend, and the first apps as a row of initials.
class KeywordTableDelegate : public TableCellDelegate {
    Q_OBJECT

public:
    KeywordTableDelegate(const KeywordTableModel& model, const KeywordTableProxy& proxy,
                         QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A click anywhere in the tick cell switches the tick.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    static constexpr int rowHeight = 36;

private:
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, int sourceRow,
                     const QModelIndex& index) const;

    const KeywordTableModel& m_model;
    const KeywordTableProxy& m_proxy;
};

} // namespace vantora
