#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractProxyModel>

#include "plan/UseIn.h"
#include "ui/keywords/KeywordColumn.h"

namespace vantora {

class KeywordTableModel;

// Filters the keywords table by a typed word and sorts the lines inside each group; the groups
// keep their order and each header stays above its lines, whichever way the sort runs. A header
// whose lines are all filtered away goes with them, and each header counts the lines it shows.
// The table's rows are one flat list, so the proxy keeps the order it shows as one list of the
// model's rows: a sort or filter works the new list out from numbers the model keeps and hands
// it to the view in one layout change that carries the selection and current row along, and
// the rows' first arrival is told as rows inserted, not as a reset. A run of tens of thousands
// of searches is sorted in a few milliseconds that way, where comparing model indexes one pair
// at a time held the window for several frames.
class KeywordTableProxy : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit KeywordTableProxy(QObject* parent = nullptr);

    void setTable(KeywordTableModel* table);
    // Kept as typed: spaces count.
    void setFilterText(const QString& text);
    const QString& filterText() const { return m_filter; }
    // Lines the filter keeps in the group.
    int shownCount(UseIn group) const { return m_counts[size_t(group)]; }

    // Qt::UserRole of a header row is the number of lines it shows.
    QVariant data(const QModelIndex& index, int role) const override;
    // A sort by a column whose numbers the table still reads is held until they are read;
    // the view's sort indicator shows it at once. Column -1 shows the model's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The sort held until the table's numbers are read, if any.
    std::optional<std::pair<int, Qt::SortOrder>> heldSort() const { return m_held; }
    // The sort shown now; -1 for the model's own order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool accepts(int sourceRow) const;
    // Every row of the model in the order of the sort shown; none while the sort's numbers
    // are still being read, so that the rows keep their places until they are.
    std::optional<std::vector<int>> sortedOrder() const;
    // Matches the lines afresh and takes the table's order: sorted, or the run's order meanwhile.
    void takeTableOrder();
    // Sorts again by the sort shown, when its numbers are at hand.
    void resort();
    // The rows of the order the filter keeps.
    std::vector<int> kept(const std::vector<int>& order) const;
    // Shows the rows given in one layout change; the persistent indexes follow their rows, and
    // those of rows no longer shown become invalid.
    void relayout(std::vector<int> shown);
    void placeRows(std::vector<int> shown);
    // Matches the lines afresh, or only those still matching when the filter narrows.
    void recount(bool narrows);
    void sourceAboutToReset();
    void sourceReset();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    KeywordTableModel* m_table = nullptr;
    QString m_filter;
    std::array<int, allUseInCases.size()> m_counts{};
    // Per source row, whether it is a line the filter keeps.
    std::vector<bool> m_matches;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Every source row in the order last sorted, and the model's count of sort-number changes
    // it was sorted with.
    std::vector<int> m_order;
    quint64 m_orderGeneration = 0;
    // The numbers that order was worked out from: new figures that leave them as they were
    // leave the order too.
    mutable QList<double> m_orderNumbers;
    // What a sort compares of each row, sorted itself so that a comparison reads no other
    // memory; kept between sorts, as a run's tens of thousands of keys each time in fresh memory
    // cost the window's thread a page fault for every few hundred of them.
    struct SortKey {
        int group;
        bool header;
        double number;
        int row;
    };
    mutable std::vector<SortKey> m_sortKeys;
    // Per shown row its source row, and per source row its shown row or -1.
    std::vector<int> m_shown;
    std::vector<int> m_placeOf;
    // Whether a reset of the model was passed on as a reset of this proxy.
    bool m_resetting = false;
    std::optional<std::pair<int, Qt::SortOrder>> m_held;
};

} // namespace vantora
