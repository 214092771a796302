/*
 * Keeps a sorted permutation of the rankings lines: m_order maps a shown row to a place in the
 * caller's list, and m_rowOf maps back. place() copies out the lines' values and searches, then
 * keeps the order, puts back the few places whose value moved, or sorts everything. moveChanged()
 * starts from the state place() left, patches it for the named places and reports row moves that a
 * table can replay. Both compare through before(), which reads the kept values and searches rather
 * than the lines, so these must be up to date before it runs.
 */
#include "ui/rankings/RankingsOrder.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include <QSet>

namespace vantora {

// The two columns without a number give 0, so in place() their values cannot differ and a new sort
// depends on the searches, column and direction alone.
qint64 RankingsOrder::valueOf(const RankLine& line, RankColumn column) {
    switch (column) {
    case RankColumn::popularity:
        return line.popularityOrder();
    case RankColumn::difficulty:
        return line.difficultyOrder();
    case RankColumn::rank:
        return line.rankOrder();
    case RankColumn::week:
        return line.weekChange();
    case RankColumn::search:
    case RankColumn::topApps:
        break;
    }
    return 0;
}

bool RankingsOrder::before(qsizetype a, qsizetype b) const {
    if (m_column == RankColumn::search) {
        const int order = QString::compare(m_searches[a], m_searches[b]);
        return m_ascending ? order < 0 : order > 0;
    }
    // The direction turns the values but not the ties: two lines of value 5, "b" and "a", stand as
    // "a", "b" whether ascending or descending.
    if (m_values[a] != m_values[b]) {
        return m_ascending ? m_values[a] < m_values[b] : m_values[a] > m_values[b];
    }
    return QString::compare(m_searches[a], m_searches[b]) < 0;
}

QList<RankLine> RankingsOrder::arrange(QList<RankLine> lines, RankColumn column, bool ascending) {
    place(lines, column, ascending);
    QList<RankLine> shown;
    shown.reserve(lines.size());
    for (const qsizetype at : std::as_const(m_order)) {
        // place() has finished reading the lines, and m_order holds each place once, so every line
        // can be moved out.
        shown.append(std::move(lines[at]));
    }
    return shown;
}

const QList<qsizetype>& RankingsOrder::place(const QList<RankLine>& lines, RankColumn column,
                                             bool ascending) {
    if (column == RankColumn::topApps) {
        // The list's own order.
        m_placed = false;
        m_column = column;
        // With m_placed false, neither place() nor moveChanged() reads the kept searches and
        // values until the next sort fills them.
        m_searches.clear();
        m_values.clear();
        m_order.resize(lines.size());
        std::iota(m_order.begin(), m_order.end(), qsizetype(0));
        m_rowOf = m_order;
        return m_order;
    }
    QList<qint64> values;
    values.reserve(lines.size());
    for (const RankLine& line : lines) {
        values.append(valueOf(line, column));
    }
    // The equal sizes checked here also keep the indexing of m_searches and m_values below within
    // range.
    bool same = m_placed && column == m_column && ascending == m_ascending &&
                lines.size() == m_searches.size();
    for (qsizetype i = 0; same && i < lines.size(); ++i) {
        same = lines[i].entry.search == m_searches[i];
    }
    // The same searches: those whose value moved are taken out and put back in their place,
    // the others keep theirs. A change of many values sorts again.
    QList<qsizetype> moved;
    for (qsizetype i = 0; same && i < lines.size(); ++i) {
        if (values[i] != m_values[i]) {
            moved.append(i);
            // The 65th moved value clears same, which ends the loop and leads to the full sort.
            same = moved.size() <= kMovedAtMost;
        }
    }
    // Must come before either branch, as before() compares by m_values.
    m_values = std::move(values);
    if (same && !moved.isEmpty()) {
        const QSet<qsizetype> out(moved.begin(), moved.end());
        // All moved places leave before the first goes back: lower_bound needs a list already
        // sorted by the new values, and one stale place in it could mislead the search.
        m_order.removeIf([&](qsizetype at) { return out.contains(at); });
        for (const qsizetype at : std::as_const(moved)) {
            const auto to = std::lower_bound(m_order.begin(), m_order.end(), at,
                                             [this](qsizetype a, qsizetype b) { return before(a, b); });
            m_order.insert(to - m_order.begin(), at);
        }
        keepRows(0, m_order.size() - 1);
        ++m_moves;
    } else if (!same) {
        m_searches.clear();
        m_searches.reserve(lines.size());
        for (const RankLine& line : lines) {
            m_searches.append(line.entry.search);
        }
        m_column = column;
        m_ascending = ascending;
        m_placed = true;
        ++m_sorts;
        m_order.resize(lines.size());
        std::iota(m_order.begin(), m_order.end(), qsizetype(0));
        // Values 30, 10, 20 ascending give m_order 1, 2, 0 and, through keepRows(), m_rowOf 2, 0,
        // 1. Lines equal in value and search keep the list's order.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](qsizetype a, qsizetype b) { return before(a, b); });
        m_rowOf.resize(m_order.size());
        keepRows(0, m_order.size() - 1);
    }
    return m_order;
}

std::optional<QList<RankingsOrder::Move>> RankingsOrder::moveChanged(
    const QList<RankLine>& lines, const QList<qsizetype>& changed) {
    if (lines.size() != m_order.size()) {
        return std::nullopt;
    }
    QList<Move> moves;
    if (!m_placed) {
        // Unsorted rows stay where the list has them.
        return moves;
    }
    QList<std::pair<qsizetype, qint64>> moved;
    for (const qsizetype at : changed) {
        const qint64 value = valueOf(lines[at], m_column);
        // Values are compared here but not yet stored, so giving up below leaves the kept state
        // whole and a following place() still sees what moved.
        if (value != m_values[at]) {
            moved.append({at, value});
            if (moved.size() > kMovedAtMost) {
                return std::nullopt;
            }
        }
    }
    // One line at a time: the places still waiting keep their old values, so the order stays
    // sorted by m_values at each search. The new value is stored only once its place is out of
    // m_order.
    for (const auto& [at, value] : std::as_const(moved)) {
        const qsizetype from = m_rowOf[at];
        m_order.removeAt(from);
        m_values[at] = value;
        const auto place = std::lower_bound(m_order.begin(), m_order.end(), at,
                                            [this](qsizetype a, qsizetype b) { return before(a, b); });
        // Counted with the line already taken out, which is how QList::move() counts its target.
        // It may equal from, and such a move is reported too.
        const qsizetype to = place - m_order.begin();
        m_order.insert(to, at);
        // Rows outside the two ends have not shifted: a move from 4 to 1 rewrites rows 1 to 4.
        keepRows(std::min(from, to), std::max(from, to));
        moves.append({from, to});
    }
    if (!moves.isEmpty()) {
        ++m_moves;
    }
    return moves;
}

void RankingsOrder::keepRows(qsizetype first, qsizetype last) {
    for (qsizetype row = first; row <= last; ++row) {
        m_rowOf[m_order[row]] = row;
    }
}

} // namespace vantora
