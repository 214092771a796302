/*
 * Puts the table's rows in sort order, hides those the filter rejects, and translates between the
 * table's rows and the places a view sees. Two steps are kept apart: one list holds every source
 * row in sort order, and a second holds those of them that pass the filter, with an inverse list
 * for looking up a place. A new filter therefore repeats only the second step, while a sort or new
 * rows repeat both. A sort whose numbers are not made yet is held until the table announces them,
 * and the rows stay as they are meanwhile.
 */
#include "ui/keywords/KeywordTableProxy.h"

#include <algorithm>
#include <numeric>

#include "ui/keywords/KeywordTableModel.h"

namespace vantora {

KeywordTableProxy::KeywordTableProxy(QObject* parent)
    : QAbstractProxyModel(parent) {}

// The table must not be null, since its rows are read before the reset ends. The old table's
// connections go first, so that its later signals cannot place rows of the new one.
void KeywordTableProxy::setTable(KeywordTableModel* table) {
    beginResetModel();
    if (m_table) {
        disconnect(m_table, nullptr, this, nullptr);
    }
    m_table = table;
    setSourceModel(table);
    connect(table, &QAbstractItemModel::modelAboutToBeReset, this,
            &KeywordTableProxy::sourceAboutToReset);
    connect(table, &QAbstractItemModel::modelReset, this, &KeywordTableProxy::sourceReset);
    connect(table, &QAbstractItemModel::dataChanged, this, &KeywordTableProxy::sourceDataChanged);
    connect(table, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    connect(table, &KeywordTableModel::sortNumbersReady, this,
            [this](KeywordColumn column, bool moved) {
                if (m_held && m_held->first == int(column)) {
                    // Copied out before the reset, which destroys the held pair. Only now do the
                    // held column and order become the current sort, whether or not the numbers
                    // moved.
                    const auto [held, order] = *m_held;
                    m_held.reset();
                    m_sortColumn = held;
                    m_sortOrder = order;
                    resort();
                } else if (moved && m_sortColumn == int(column)) {
                    // The rows were placed by numbers read before, or by none yet.
                    resort();
                }
            });
    takeTableOrder();
    placeRows(kept(m_order));
    endResetModel();
}

void KeywordTableProxy::takeTableOrder() {
    // A full count, as the answers kept so far belong to the rows of the table before.
    recount(false);
    std::optional<std::vector<int>> order = sortedOrder();
    if (!order) {
        // New rows under a sort whose numbers are still read show in the run's order meanwhile.
        order.emplace(size_t(m_table->rowCount()));
        std::iota(order->begin(), order->end(), 0);
    }
    m_order = std::move(*order);
    m_orderGeneration = m_table->sortGeneration();
}

void KeywordTableProxy::setFilterText(const QString& text) {
    if (text == m_filter) {
        return;
    }
    // A filter that holds the last one can only narrow what it kept: as a word is typed, each
    // keystroke looks only at the lines the one before kept.
    const bool narrows = !m_filter.isEmpty() && text.toCaseFolded().contains(m_filter.toCaseFolded());
    m_filter = text;
    // Whether the filter narrows had to be worked out before m_filter was overwritten. From "run"
    // to "running" only kept lines are looked at again; from "running" to "run" rejected lines may
    // come back, so all are.
    recount(narrows);
    if (m_table) {
        // A filter leaves the sort order alone, so m_order is filtered again without sorting.
        relayout(kept(m_order));
    }
}

void KeywordTableProxy::recount(bool narrows) {
    m_counts.fill(0);
    if (!m_table) {
        m_matches.clear();
        return;
    }
    // Each line is matched once here, in texts folded once; the rows kept read the answers.
    const int rows = m_table->rowCount();
    // When narrowing, the old answers stay as the starting point and a false one is final. Answers
    // for another number of rows cannot be reused, so they start again from true.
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
        // A header has line -1 and so counts as no match here; accepts() decides on headers by
        // their group's count instead. With no filter, texts is null and every line matches.
        const bool matches = line >= 0 && (!texts || (*texts)[line].contains(folded));
        m_matches[size_t(row)] = matches;
        if (matches) {
            ++m_counts[size_t(m_table->groupOf(row))];
        }
    }
}

// Relies on recount() having run for the present rows and filter. A header is shown only while its
// group has lines to show.
bool KeywordTableProxy::accepts(int sourceRow) const {
    if (m_table->isHeader(sourceRow)) {
        return shownCount(m_table->groupOf(sourceRow)) > 0;
    }
    return size_t(sourceRow) < m_matches.size() && m_matches[size_t(sourceRow)];
}

std::vector<int> KeywordTableProxy::kept(const std::vector<int>& order) const {
    std::vector<int> rows;
    rows.reserve(order.size());
    for (const int row : order) {
        if (accepts(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Gives every source row, filtered or not, in sort order. No value means the column's numbers are
// not made: reading them has been started, and the caller has to do without an order until
// sortNumbersReady. A column out of range, such as -1, gives the table's own order.
std::optional<std::vector<int>> KeywordTableProxy::sortedOrder() const {
    const int rows = m_table->rowCount();
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    if (m_sortColumn < 0 || m_sortColumn >= int(allKeywordColumns.size())) {
        return order;
    }
    const auto column = KeywordColumn(m_sortColumn);
    if (!m_table->sortNumbersMade(column)) {
        m_table->makeSortNumbers(column);
        return std::nullopt;
    }
    // The groups keep their order and each header leads its group, whichever way the sort
    // runs; inside a group the lines go by the column's number, equal ones in the run's row
    // order either way, so that a tie never keeps whatever an earlier sort left. The keys are
    // sorted themselves, each with its row.
    m_orderNumbers = m_table->madeSortNumbers(column);
    std::vector<SortKey>& keys = m_sortKeys;
    keys.resize(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const int line = m_table->lineIndexOf(row);
        keys[size_t(row)] = {int(m_table->groupOf(row)), line < 0,
                             line < 0 ? 0 : m_orderNumbers[line], row};
    }
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Say row 0 is a header and rows 1, 2 and 3 of its group have the numbers 5, 9 and 5.
    // Ascending gives 0, 1, 3, 2 and descending 0, 2, 1, 3: only the number comparison turns
    // round. Ending on the row leaves no two keys equal, so it does not matter that std::sort is
    // not stable.
    std::sort(keys.begin(), keys.end(), [descending](const SortKey& left, const SortKey& right) {
        if (left.group != right.group) {
            return left.group < right.group;
        }
        if (left.header != right.header) {
            return left.header;
        }
        if (left.number != right.number) {
            return descending ? left.number > right.number : left.number < right.number;
        }
        return left.row < right.row;
    });
    for (size_t place = 0; place < keys.size(); ++place) {
        order[place] = keys[place].row;
    }
    return order;
}

void KeywordTableProxy::resort() {
    if (!m_table) {
        return;
    }
    std::optional<std::vector<int>> order = sortedOrder();
    if (!order) {
        // The present order stays on screen; sortNumbersReady brings another call.
        return;
    }
    m_order = std::move(*order);
    m_orderGeneration = m_table->sortGeneration();
    relayout(kept(m_order));
}

// Sets m_shown and its inverse together, as the mappings need them to agree. With four source rows
// and 0, 2, 3 shown, m_placeOf becomes 0, -1, 1, 2, where -1 marks a hidden row.
void KeywordTableProxy::placeRows(std::vector<int> shown) {
    m_placeOf.assign(size_t(m_table ? m_table->rowCount() : 0), -1);
    for (size_t place = 0; place < shown.size(); ++place) {
        m_placeOf[size_t(shown[place])] = int(place);
    }
    m_shown = std::move(shown);
}

void KeywordTableProxy::relayout(std::vector<int> shown) {
    if (shown == m_shown) {
        return;
    }
    const bool sameRows = shown.size() == m_shown.size();
    const QAbstractItemModel::LayoutChangeHint hint =
        sameRows ? QAbstractItemModel::VerticalSortHint : QAbstractItemModel::NoLayoutChangeHint;
    emit layoutAboutToBeChanged({}, hint);
    // Asked after the signal, so that what the views kept as it went out is carried along.
    const QModelIndexList before = persistentIndexList();
    // The old list is saved before placeRows() replaces it, because each persistent index goes
    // from its old place to a source row and on to the new place. If place 1 held source row 2 and
    // the rows shown are now 0, 3, 2, the index moves to place 2. An index whose row is now hidden
    // becomes invalid.
    const std::vector<int> oldShown = std::move(m_shown);
    placeRows(std::move(shown));
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const int place = index.row() >= 0 && size_t(index.row()) < oldShown.size()
                              ? m_placeOf[size_t(oldShown[size_t(index.row())])]
                              : -1;
        after.append(place >= 0 ? createIndex(place, index.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, hint);
}

void KeywordTableProxy::sourceAboutToReset() {
    // Rows arriving in an empty table are told as inserted once they are there: a view keeps
    // what it holds and lays out only what it shows.
    m_resetting = !m_shown.empty();
    if (m_resetting) {
        beginResetModel();
    }
}

void KeywordTableProxy::sourceReset() {
    takeTableOrder();
    std::vector<int> shown = kept(m_order);
    if (m_resetting) {
        m_resetting = false;
        placeRows(std::move(shown));
        endResetModel();
        return;
    }
    if (shown.empty()) {
        // Nothing is shown before or after, so no signal is due, but m_placeOf must still take the
        // size of the new table.
        placeRows({});
        return;
    }
    // The last row is inclusive: three rows are inserted as 0 to 2. The rows are placed between
    // the two calls, so that rowCount() changes only there.
    beginInsertRows(QModelIndex(), 0, int(shown.size()) - 1);
    placeRows(std::move(shown));
    endInsertRows();
}

void KeywordTableProxy::sourceDataChanged(const QModelIndex& topLeft,
                                          const QModelIndex& bottomRight, const QList<int>& roles) {
    if (!topLeft.isValid() || !bottomRight.isValid()) {
        return;
    }
    // Changed numbers of the sort shown place the rows again, as the figures are the ones a
    // sort compares.
    if (m_sortColumn >= 0 && m_orderGeneration != m_table->sortGeneration()) {
        // The generation counts changes in any column, so the numbers themselves are compared
        // before sorting again. If they are equal, only the generation is noted.
        const bool same = m_sortColumn < int(allKeywordColumns.size()) &&
                          m_table->sortNumbersMade(KeywordColumn(m_sortColumn)) &&
                          m_table->madeSortNumbers(KeywordColumn(m_sortColumn)) == m_orderNumbers;
        if (same) {
            m_orderGeneration = m_table->sortGeneration();
        } else {
            resort();
        }
    }
    // Looked up after any new sort, which may have moved the places. Neighbouring source rows can
    // lie far apart here, so one range spans them all: source rows 4, 5 and 6 at places 10, 2 and
    // hidden are told as 2 to 10. With none shown, last stays -1 and nothing is sent.
    int first = int(m_shown.size());
    int last = -1;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const int place = size_t(row) < m_placeOf.size() ? m_placeOf[size_t(row)] : -1;
        if (place >= 0) {
            first = std::min(first, place);
            last = std::max(last, place);
        }
    }
    if (last >= 0) {
        emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
    }
}

QModelIndex KeywordTableProxy::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || size_t(row) >= m_shown.size() || column < 0 ||
        column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex KeywordTableProxy::parent(const QModelIndex&) const {
    return {};
}

QModelIndex KeywordTableProxy::sibling(int row, int column, const QModelIndex&) const {
    return index(row, column);
}

int KeywordTableProxy::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

int KeywordTableProxy::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_table ? 0 : m_table->columnCount();
}

// Answers from the rows shown; the base class would ask the source, which still has rows when the
// filter hides them all.
bool KeywordTableProxy::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !m_shown.empty();
}

QModelIndex KeywordTableProxy::mapToSource(const QModelIndex& proxyIndex) const {
    if (!m_table || !proxyIndex.isValid() || size_t(proxyIndex.row()) >= m_shown.size()) {
        return {};
    }
    return m_table->index(m_shown[size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex KeywordTableProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || size_t(sourceIndex.row()) >= m_placeOf.size()) {
        return {};
    }
    const int place = m_placeOf[size_t(sourceIndex.row())];
    return place < 0 ? QModelIndex() : index(place, sourceIndex.column());
}

QVariant KeywordTableProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        // Passes the section on directly, as columns are not reordered. The base class maps it
        // through row 0, which does not exist while no row is shown.
        return m_table ? m_table->headerData(section, orientation, role) : QVariant();
    }
    return QAbstractProxyModel::headerData(section, orientation, role);
}

void KeywordTableProxy::sort(int column, Qt::SortOrder order) {
    if (m_table && column >= 0 && column < int(allKeywordColumns.size()) &&
        !m_table->sortNumbersMade(KeywordColumn(column))) {
        // Held before the numbers are asked for, so that the answer finds it however soon it
        // comes. A later sort replaces it, and until then m_sortColumn and m_sortOrder still
        // describe the rows on screen.
        m_held = {column, order};
        m_table->makeSortNumbers(KeywordColumn(column));
        return;
    }
    // A sort that can be made at once drops the held one, or numbers arriving late would put the
    // older request over it.
    m_held.reset();
    m_sortColumn = column;
    m_sortOrder = order;
    resort();
}

QVariant KeywordTableProxy::data(const QModelIndex& index, int role) const {
    const QModelIndex source = mapToSource(index);
    if (!source.isValid()) {
        return {};
    }
    // Only the proxy knows how many lines the filter left in a group, so it answers this itself.
    // The model's own roles start one above Qt::UserRole and do not collide with it.
    if (role == Qt::UserRole && m_table->isHeader(source.row())) {
        return shownCount(m_table->groupOf(source.row()));
    }
    return m_table->data(source, role);
}

} // namespace vantora
