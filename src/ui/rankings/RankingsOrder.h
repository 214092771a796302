#pragma once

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
    // The lines by the column's value (the search text for the search column), ties by search
    // text ascending; the top-apps column does not sort.
    QList<RankLine> arrange(QList<RankLine> lines, RankColumn column, bool ascending);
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

    bool m_placed = false;
    RankColumn m_column = RankColumn::topApps;
    bool m_ascending = true;
    // The lines' searches and values as last given, and their places in the shown order.
    QStringList m_searches;
    QList<qint64> m_values;
    QList<qsizetype> m_order;
    int m_sorts = 0;
    int m_moves = 0;
};

} // namespace vantora
