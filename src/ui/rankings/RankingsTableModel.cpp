/*
 * Holds the shown lines and tells views as little as a change allows. setLines() takes a whole
 * list and, by comparing searches, resets the model, reorders it or updates rows in place;
 * changeLines() replaces given rows, and moveLines() replays the moves RankingsOrder reports. Rows
 * given to the last two are counted in m_lines as it stands, so calls must follow the order in
 * which the changes were worked out. Changed rows are gathered into runs, each told by one
 * dataChanged, and data() supplies the search, spoken texts, tooltips and font.
 */
#include "ui/rankings/RankingsTableModel.h"

#include <algorithm>

#include <QFont>
#include <QHash>

#include "ui/domain/RankTexts.h"
#include "ui/domain/RankTrend.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/kit/PlainText.h"

namespace vantora {

namespace {

// The order of the columns from left to right. The titles in headerData() follow the same order,
// and the counts 6 and 5 further down go by its length, so a new column has to be added in all of
// these.
constexpr RankColumn rankingsColumns[] = {RankColumn::search, RankColumn::popularity,
                                          RankColumn::difficulty, RankColumn::rank,
                                          RankColumn::topApps, RankColumn::week};

const QString& topAppsButtonHelp() {
    static const QString help = QStringLiteral("See the apps Apple shows first for it");
    return help;
}

// What a cell's view said to assistive technology when each cell was a widget of its own.
QString rankingsCellSpoken(const RankLine& line, RankColumn column) {
    switch (column) {
    case RankColumn::search:
        return line.entry.search;
    case RankColumn::popularity:
        // The gauge is made from the same inputs as in RankingsTableDelegate::paint(), so the
        // spoken text and the help describe the state that is drawn.
        return scoreGaugeAccessibleText(popularityGauge(line.popularity, line.readingSuggestions, 56));
    case RankColumn::difficulty:
        return scoreGaugeAccessibleText(difficultyGauge(line.difficulty, line.lookingUpTop, 56));
    case RankColumn::rank:
        return RankTexts::positionSpoken(line.latestRank(), !line.history.isEmpty());
    case RankColumn::topApps:
        return topAppsSpoken(line.topApps, line.lookingUpTop);
    case RankColumn::week: {
        const qint64 change = RankTrend::shownChange(line.history);
        // A change of 0 is worded here, so deltaSpoken() is asked only about a real climb or fall.
        return change == 0 ? QStringLiteral("no change") : RankTexts::deltaSpoken(change);
    }
    }
    return {};
}

QString rankingsCellHelp(const RankLine& line, RankColumn column) {
    switch (column) {
    case RankColumn::search:
        return line.searchHelp();
    case RankColumn::popularity:
        return scoreGaugeHelp(popularityGauge(line.popularity, line.readingSuggestions, 56));
    case RankColumn::difficulty:
        return scoreGaugeHelp(difficultyGauge(line.difficulty, line.lookingUpTop, 56));
    case RankColumn::rank:
        return line.rankHelp();
    case RankColumn::topApps:
        return topAppsButtonHelp();
    case RankColumn::week:
        return RankTexts::trendHelp(line.history);
    }
    return {};
}

} // namespace

RankingsTableModel::RankingsTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// Tries the cheapest telling that is still right. Rows are matched by search text, so a search
// should occur once in a list: equal sizes and every new search found among the old then mean that
// both lists hold the same searches.
void RankingsTableModel::setLines(QList<RankLine> lines) {
    bool sameSearches = lines.size() == m_lines.size();
    bool sameOrder = sameSearches;
    if (sameSearches) {
        QHash<QString, int> rows;
        rows.reserve(m_lines.size());
        for (int row = 0; row < m_lines.size(); ++row) {
            rows.insert(m_lines[row].entry.search, row);
        }
        for (int row = 0; row < lines.size() && sameSearches; ++row) {
            const auto found = rows.constFind(lines[row].entry.search);
            sameSearches = found != rows.constEnd();
            // sameSearches is tested before found is read, as a search that is not there gives the
            // end iterator.
            sameOrder = sameOrder && sameSearches && *found == row;
        }
    }
    if (!sameSearches) {
        // With other searches there is no row to carry over, and a reset makes views drop their
        // selection and current row.
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
        return;
    }
    if (!sameOrder) {
        reorderLines(std::move(lines));
        return;
    }
    // The same rows in the same order: only those whose figures changed are told.
    QList<bool> changed(lines.size(), false);
    m_compared += lines.size();
    for (int row = 0; row < lines.size(); ++row) {
        // Compared before it is moved from, and replaced only when different, so unchanged rows
        // are neither written nor told.
        if (!(lines[row] == m_lines[row])) {
            m_lines[row] = std::move(lines[row]);
            changed[row] = true;
        }
    }
    tellChanged(changed);
}

void RankingsTableModel::changeLines(QList<std::pair<int, RankLine>> changed) {
    // Sorted so that neighbours meet: rows 7, 3, 4 are told as 3 to 4 and then 7.
    std::sort(changed.begin(), changed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_compared += changed.size();
    // Each run of neighbouring rows is told as one range.
    int first = -1;
    int last = -1;
    for (auto& [row, line] : changed) {
        // Rows outside the list and lines equal to the shown ones are passed over. An equal line
        // also parts a run: of 3, 4, 5 with 4 unchanged, 3 and 5 are told separately.
        if (row < 0 || row >= m_lines.size() || line == m_lines[row]) {
            continue;
        }
        m_lines[row] = std::move(line);
        if (first >= 0 && row != last + 1) {
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
            first = -1;
        }
        if (first < 0) {
            first = row;
        }
        last = row;
    }
    // The loop tells a run when the next one starts, so the last is still open here.
    if (first >= 0) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
}

void RankingsTableModel::moveLines(const QList<RankingsOrder::Move>& moves, bool spansKept) {
    QList<RankingsOrder::Move> real;
    real.reserve(moves.size());
    for (const RankingsOrder::Move& move : moves) {
        if (move.from != move.to) {
            real.append(move);
        }
    }
    if (real.isEmpty()) {
        return;
    }
    // Sent before anything is read or moved, since views may answer it by making persistent
    // indexes, which the list taken next must include.
    if (spansKept) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Each kept index is followed through the moves in their order, as the rows of a later move
    // are counted after the earlier ones. With moves 4 to 1 and 0 to 2, row 4 becomes 1 and then
    // 0, while row 2 becomes 3 and stays there.
    for (const QModelIndex& old : before) {
        qsizetype row = old.row();
        for (const RankingsOrder::Move& move : std::as_const(real)) {
            if (row == move.from) {
                // The line taken out above this row closes the gap, so the rows up to the target
                // go up by one; in a move the other way they go down by one.
                row = move.to;
            } else if (move.from < move.to && row > move.from && row <= move.to) {
                --row;
            } else if (move.to < move.from && row >= move.to && row < move.from) {
                ++row;
            }
        }
        after.append(index(int(row), old.column()));
    }
    for (const RankingsOrder::Move& move : std::as_const(real)) {
        m_lines.move(move.from, move.to);
    }
    // Done once the lines have moved and before views are told, so that a view reading its
    // selection in answer finds the indexes on their lines.
    changePersistentIndexList(before, after);
    if (spansKept) {
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }
    // Only the rows between a move's two places show other lines: a table redraws those of them
    // it shows, where a change of the layout redrew it whole.
    QList<std::pair<qsizetype, qsizetype>> spans;
    spans.reserve(real.size());
    for (const RankingsOrder::Move& move : std::as_const(real)) {
        spans.append({std::min(move.from, move.to), std::max(move.from, move.to)});
    }
    // Spans are sorted by their first row so that overlapping or touching ones join: 1 to 4, 3 to
    // 6 and 9 to 10 are told as 1 to 6 and 9 to 10.
    std::sort(spans.begin(), spans.end());
    qsizetype first = spans.first().first;
    qsizetype last = spans.first().second;
    for (const auto& [low, high] : std::as_const(spans)) {
        if (low > last + 1) {
            emit dataChanged(index(int(first), 0), index(int(last), columnCount() - 1));
            first = low;
        }
        // A later span may lie inside the current one, such as 2 to 3 after 1 to 8, and must not
        // shorten it.
        last = std::max(last, high);
    }
    emit dataChanged(index(int(first), 0), index(int(last), columnCount() - 1));
}

void RankingsTableModel::tellChanged(const QList<bool>& changed) {
    // Each run of neighbouring rows is told as one range.
    int first = -1;
    // Runs one step past the end so that a run reaching the last row is closed too: false, true,
    // true tells rows 1 to 2 at step 3.
    for (int row = 0; row <= changed.size(); ++row) {
        if (row < changed.size() && changed[row]) {
            if (first < 0) {
                first = row;
            }
        } else if (first >= 0) {
            emit dataChanged(index(first, 0), index(row - 1, columnCount() - 1));
            first = -1;
        }
    }
}

void RankingsTableModel::reorderLines(QList<RankLine> lines) {
    // The same searches in another order: the rows move, the selection and current row going
    // with their searches, and then the rows whose figures changed are told.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Maps a search to its new row. setLines() has checked the searches, so the lookups below find
    // their row and do not fall back to 0.
    QHash<QString, int> rows;
    rows.reserve(lines.size());
    for (int row = 0; row < lines.size(); ++row) {
        rows.insert(lines[row].entry.search, row);
    }
    QList<bool> changed(lines.size(), false);
    m_compared += lines.size();
    for (const RankLine& old : m_lines) {
        const int row = rows.value(old.entry.search);
        // Marked by the new row, as the rows are told after the reorder.
        changed[row] = !(lines[row] == old);
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        // Reads the old lines to learn which search an index stood on, so it must run before
        // m_lines is replaced.
        after.append(index(rows.value(m_lines[old.row()].entry.search), old.column()));
    }
    m_lines = std::move(lines);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // Last, because its row numbers hold only once views know the new layout.
    tellChanged(changed);
}

RankColumn RankingsTableModel::columnAt(int column) {
    // A column out of range takes the nearest one: -1 gives the search and 9 the week.
    return rankingsColumns[std::clamp(column, 0, 5)];
}

int RankingsTableModel::columnOf(RankColumn column) {
    for (int i = 0; i < 6; ++i) {
        if (rankingsColumns[i] == column) {
            return i;
        }
    }
    return 0;
}

int RankingsTableModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows, and likewise no columns.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int RankingsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant RankingsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size()) {
        return {};
    }
    const RankLine& line = m_lines[index.row()];
    const RankColumn column = columnAt(index.column());
    switch (role) {
    case searchRole:
        return line.entry.search;
    case Qt::DisplayRole:
        // Only the search is given as display text; the other cells get their look from the
        // delegate.
        return column == RankColumn::search ? QVariant(line.entry.search) : QVariant();
    case Qt::AccessibleTextRole:
        return rankingsCellSpoken(line, column);
    case Qt::AccessibleDescriptionRole:
        return column == RankColumn::topApps ? QVariant(topAppsButtonHelp()) : QVariant();
    case Qt::ToolTipRole:
        return PlainText::toolTip(rankingsCellHelp(line, column));
    case Qt::FontRole:
        if (column == RankColumn::search) {
            // The pixel size and weight the delegate draws the search in. An empty value for the
            // other columns leaves them the view's font.
            QFont font;
            font.setPixelSize(13);
            font.setWeight(QFont::Medium);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant RankingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        // Titles stand over the cells' leading edge, as the cells align.
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    // Indexed by section, in the order of rankingsColumns.
    static const char* const titles[] = {"Search", "Popularity", "Difficulty",
                                         "Rank",   "Top 5",      "Last 7 Days"};
    return QString::fromLatin1(titles[std::clamp(section, 0, 5)]);
}

} // namespace vantora
