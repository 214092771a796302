#include "ui/keywords/KeywordTableProxy.h"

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

bool KeywordTableProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // A descending sort asks lessThan(right, left); answering for the group and the header by
    // the sort order keeps both in place either way.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    const int a = left.row();
    const int b = right.row();
    const UseIn groupA = m_table->groupOf(a);
    const UseIn groupB = m_table->groupOf(b);
    if (groupA != groupB) {
        return descending ? groupA > groupB : groupA < groupB;
    }
    const bool headerA = m_table->isHeader(a);
    const bool headerB = m_table->isHeader(b);
    if (headerA || headerB) {
        return descending ? headerB && !headerA : headerA && !headerB;
    }
    const auto column = KeywordColumn(left.column());
    const double numberA = m_table->sortNumber(a, column);
    const double numberB = m_table->sortNumber(b, column);
    if (numberA != numberB) {
        return numberA < numberB;
    }
    // Equal lines keep the run's row order whichever way the sort runs: the proxy sorts its
    // current order, so without this a tie would keep whatever an earlier sort left.
    return descending ? a > b : a < b;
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
