#pragma once

#include <optional>

#include <QList>
#include <QStringList>

#include "ui/rankings/RankLine.h"
#include "ui/rankings/RankingsTexts.h"

namespace vantora {

// The order the Rankings rows are shown in, with each row's value in the sorted column kept:
// when the searches, the column and every value are as they were, the rows keep their places
// without a sort, so a result that leaves the sorted column alone moves no row.
class RankingsOrder {
public:
    // A line taken out of its row and put in another; rows counted as they stand at that moment.
    struct Move {
        qsizetype from = 0;
        qsizetype to = 0;

        bool operator==(const Move& other) const = default;
    };

    // The lines by the column's value (the search text for the search column), ties by search
    // text ascending; the top-apps column does not sort.
    QList<RankLine> arrange(QList<RankLine> lines, RankColumn column, bool ascending);
    // The same order as the places of the lines in the list given, row by row.
    const QList<qsizetype>& place(const QList<RankLine>& lines, RankColumn column, bool ascending);
    // After place() over the same searches, the lines at these places were built again: those
    // whose value moved are moved to their rows, the others keep theirs. The moves made, in
    // order; none when too many values moved and the lines are to be placed anew.
    std::optional<QList<Move>> moveChanged(const QList<RankLine>& lines,
                                           const QList<qsizetype>& changed);
    // The row the line at a place of the list stands in.
    qsizetype rowOf(qsizetype place) const { return m_rowOf.value(place, place); }
    // How often arrange sorted every line, and how often it moved only the lines whose value
    // changed, since this order was made.
    int sorts() const { return m_sorts; }
    int moves() const { return m_moves; }

    static qint64 valueOf(const RankLine& line, RankColumn column);

private:
    // More moved values than this are sorted with the rest.
    static constexpr qsizetype kMovedAtMost = 64;

    // Whether the given line at place a goes before the one at b, by the kept values.
    bool before(qsizetype a, qsizetype b) const;
    void keepRows(qsizetype first, qsizetype last);

    bool m_placed = false;
    RankColumn m_column = RankColumn::topApps;
    bool m_ascending = true;
    // The lines' searches and values as last given, and their places in the shown order.
    QStringList m_searches;
    QList<qint64> m_values;
    QList<qsizetype> m_order;
    // The row of each place: m_order turned round.
    QList<qsizetype> m_rowOf;
    int m_sorts = 0;
    int m_moves = 0;
};

} // namespace vantora
