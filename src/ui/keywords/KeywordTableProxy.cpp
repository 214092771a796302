#include "ui/keywords/KeywordTableProxy.h"

#include <algorithm>
#include <numeric>

#include "ui/keywords/KeywordTableModel.h"

namespace vantora {

KeywordTableProxy::KeywordTableProxy(QObject* parent)
    : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
}

void KeywordTableProxy::setTable(KeywordTableModel* table) {
    m_table = table;
    // Connected before the proxy's own handling of a reset, so that the matches are counted
    // afresh before the proxy filters the new rows with them.
    connect(table, &QAbstractItemModel::modelReset, this, [this] { recount(false); });
    connect(table, &KeywordTableModel::sortNumbersReady, this,
            [this](KeywordColumn column, bool moved) {
                if (m_held && m_held->first == int(column)) {
                    const auto [held, order] = *m_held;
                    m_held.reset();
                    QSortFilterProxyModel::sort(held, order);
                } else if (moved && sortColumn() == int(column)) {
                    // The rows were placed by numbers read before, or by none yet.
                    invalidate();
                }
            });
    setSourceModel(table);
    recount(false);
}

void KeywordTableProxy::setFilterText(const QString& text) {
    if (text == m_filter) {
        return;
    }
    // A filter that holds the last one can only narrow what it kept: as a word is typed, each
    // keystroke looks only at the lines the one before kept.
    const bool narrows = !m_filter.isEmpty() && text.toCaseFolded().contains(m_filter.toCaseFolded());
    m_filter = text;
    recount(narrows);
    invalidateFilter();
}

void KeywordTableProxy::recount(bool narrows) {
    m_counts.fill(0);
    if (!m_table) {
        m_matches.clear();
        return;
    }
    // Each line is matched once here, in texts folded once; the filter pass that follows reads
    // the answers.
    const int rows = m_table->rowCount();
    if (!narrows || m_matches.size() != size_t(rows)) {
        m_matches.assign(size_t(rows), true);
    }
    const QString folded = m_filter.toCaseFolded();
    const QStringList* texts = m_filter.isEmpty() ? nullptr : &m_table->foldedTexts();
    for (int row = 0; row < rows; ++row) {
        if (!m_matches[size_t(row)]) {
            continue;
        }
        const int line = m_table->lineIndexOf(row);
        const bool matches = line >= 0 && (!texts || (*texts)[line].contains(folded));
        m_matches[size_t(row)] = matches;
        if (matches) {
            ++m_counts[size_t(m_table->groupOf(row))];
        }
    }
}

bool KeywordTableProxy::lineMatches(int sourceRow) const {
    return size_t(sourceRow) < m_matches.size() && m_matches[size_t(sourceRow)];
}

bool KeywordTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!m_table) {
        return false;
    }
    if (m_table->isHeader(sourceRow)) {
        return shownCount(m_table->groupOf(sourceRow)) > 0;
    }
    return lineMatches(sourceRow);
}

const std::vector<int>& KeywordTableProxy::places(KeywordColumn column, bool descending) const {
    const int rows = m_table->rowCount();
    if (m_placesColumn == int(column) && m_placesDescending == descending &&
        m_placesGeneration == m_table->sortGeneration() && m_places.size() == size_t(rows)) {
        return m_places;
    }
    // The groups keep their order and each header leads its group, whichever way the sort
    // runs; inside a group the lines go by the column's number, equal ones in the run's row
    // order either way, so that a tie never keeps whatever an earlier sort left.
    struct Key {
        int group;
        bool header;
        double number;
    };
    std::vector<Key> keys(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const bool header = m_table->isHeader(row);
        keys[size_t(row)] = {int(m_table->groupOf(row)), header,
                             header ? 0 : m_table->sortNumber(row, column)};
    }
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys, descending](int a, int b) {
        const Key& left = keys[size_t(a)];
        const Key& right = keys[size_t(b)];
        if (left.group != right.group) {
            return left.group < right.group;
        }
        if (left.header != right.header) {
            return left.header;
        }
        if (left.number != right.number) {
            return descending ? left.number > right.number : left.number < right.number;
        }
        return a < b;
    });
    m_places.assign(size_t(rows), 0);
    for (size_t place = 0; place < order.size(); ++place) {
        m_places[size_t(order[place])] = int(place);
    }
    m_placesColumn = int(column);
    m_placesDescending = descending;
    m_placesGeneration = m_table->sortGeneration();
    return m_places;
}

bool KeywordTableProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // A descending sort asks lessThan(right, left) and puts left first when it holds.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    const std::vector<int>& place = places(KeywordColumn(left.column()), descending);
    const int a = place[size_t(left.row())];
    const int b = place[size_t(right.row())];
    return descending ? a > b : a < b;
}

void KeywordTableProxy::sort(int column, Qt::SortOrder order) {
    if (m_table && column >= 0 && column < int(allKeywordColumns.size()) &&
        !m_table->sortNumbersMade(KeywordColumn(column))) {
        m_held = {column, order};
        m_table->makeSortNumbers(KeywordColumn(column));
        return;
    }
    m_held.reset();
    QSortFilterProxyModel::sort(column, order);
}

QVariant KeywordTableProxy::data(const QModelIndex& index, int role) const {
    if (role == Qt::UserRole && index.isValid()) {
        const QModelIndex source = mapToSource(index);
        if (m_table->isHeader(source.row())) {
            return shownCount(m_table->groupOf(source.row()));
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

} // namespace vantora
