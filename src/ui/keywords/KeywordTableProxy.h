#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QSortFilterProxyModel>

#include "plan/UseIn.h"
#include "ui/keywords/KeywordColumn.h"

namespace vantora {

class KeywordTableModel;

// Filters the keywords table by a typed word and sorts the lines inside each group; the groups
// keep their order and each header stays above its lines, whichever way the sort runs. A header
// whose lines are all filtered away goes with them, and each header counts the lines it shows.
class KeywordTableProxy : public QSortFilterProxyModel {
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
    // the view's sort indicator shows it at once.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The sort held until the table's numbers are read, if any.
    std::optional<std::pair<int, Qt::SortOrder>> heldSort() const { return m_held; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool lineMatches(int sourceRow) const;
    // Each source row's place in the order of a sort, worked out once per sort and change of
    // the numbers, so each comparison of the proxy's sort reads two integers.
    const std::vector<int>& places(KeywordColumn column, bool descending) const;
    // Matches the lines afresh, or only those still matching when the filter narrows.
    void recount(bool narrows);

    KeywordTableModel* m_table = nullptr;
    QString m_filter;
    std::array<int, allUseInCases.size()> m_counts{};
    // Per source row, whether it is a line the filter keeps.
    std::vector<bool> m_matches;
    mutable std::vector<int> m_places;
    mutable int m_placesColumn = -1;
    mutable bool m_placesDescending = false;
    mutable quint64 m_placesGeneration = 0;
    std::optional<std::pair<int, Qt::SortOrder>> m_held;
};

} // namespace vantora
