#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <utility>

#include "ui/rankings/RankLine.h"
#include "ui/rankings/RankingsOrder.h"
#include "ui/rankings/RankingsTexts.h"

namespace vantora {

// The shown lines of the Rankings table, whose cells RankingsTableDelegate draws. New lines for
// the same searches tell only the rows whose figures changed, so a rank result or a filled
// popularity redraws its row rather than the whole table.
class RankingsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int searchRole = Qt::UserRole + 1;

    explicit RankingsTableModel(QObject* parent = nullptr);

    void setLines(QList<RankLine> lines);
    // New lines of rows whose searches stay: each row alone is told, neighbours as one range.
    // Compares and touches those rows only.
    void changeLines(QList<std::pair<int, RankLine>> changed);
    // Moves rows one after another, the selection and current row going with their lines. A
    // move is told as a change of the rows between its two places, or, when an index kept spans
    // rows (a selection range over several), as one change of the layout, which alone carries
    // such a range along. A move to its own place is no move.
    void moveLines(const QList<RankingsOrder::Move>& moves, bool spansKept);
    // How many rows the model compared with their new lines since it was made, for the tests
    // that follow what a change costs.
    qsizetype comparedRows() const { return m_compared; }
    const QList<RankLine>& lines() const { return m_lines; }
    static RankColumn columnAt(int column);
    static int columnOf(RankColumn column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void reorderLines(QList<RankLine> lines);
    void tellChanged(const QList<bool>& changed);

    QList<RankLine> m_lines;
    qsizetype m_compared = 0;
};

} // namespace vantora
