#include "ui/rankings/RankingsOrder.h"

#include <algorithm>
#include <numeric>

#include <QSet>

namespace vantora {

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
    if (m_values[a] != m_values[b]) {
        return m_ascending ? m_values[a] < m_values[b] : m_values[a] > m_values[b];
    }
    return QString::compare(m_searches[a], m_searches[b]) < 0;
}

QList<RankLine> RankingsOrder::arrange(QList<RankLine> lines, RankColumn column, bool ascending) {
    if (column == RankColumn::topApps) {
        m_placed = false;
        return lines;
    }
    QList<qint64> values;
    values.reserve(lines.size());
    for (const RankLine& line : lines) {
        values.append(valueOf(line, column));
    }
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
            same = moved.size() <= kMovedAtMost;
        }
    }
    m_values = std::move(values);
    if (same && !moved.isEmpty()) {
        const QSet<qsizetype> out(moved.begin(), moved.end());
        m_order.removeIf([&](qsizetype place) { return out.contains(place); });
        for (const qsizetype place : std::as_const(moved)) {
            const auto at = std::lower_bound(m_order.begin(), m_order.end(), place,
                                             [this](qsizetype a, qsizetype b) { return before(a, b); });
            m_order.insert(at - m_order.begin(), place);
        }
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
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](qsizetype a, qsizetype b) { return before(a, b); });
    }
    QList<RankLine> shown;
    shown.reserve(lines.size());
    for (const qsizetype place : std::as_const(m_order)) {
        shown.append(std::move(lines[place]));
    }
    return shown;
}

} // namespace vantora
