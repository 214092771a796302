/*
 * Presents one exploration's searches to a Qt view as a flat table the view can read but not edit.
 * setState replaces the whole snapshot and works out which columns it has; the other methods
 * answer from that snapshot. A section number has no fixed meaning, so data, headerData and flags
 * first turn it into a Column through columnAt. Tool tip wording comes mostly from ExploreTexts,
 * and a change to a search shows only after a new setState.
 */
#include "ui/explore/ExploreTableModel.h"

#include "explore/ExploreMining.h"
#include "plan/TextRules.h"
#include "ui/explore/ExploreTexts.h"
#include "ui/kit/PlainText.h"

namespace vantora {

ExploreTableModel::ExploreTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void ExploreTableModel::setState(State state) {
    // The lines and the columns must change between beginResetModel and endResetModel, because the
    // number of columns can change too. A reset invalidates every index a view holds and clears a
    // standard selection model, so a selection that should outlive setState has to be restored by
    // its owner.
    beginResetModel();
    m_state = std::move(state);
    // Without rankedFor there are six columns and popularity is section 2; with it there are eight
    // and popularity is section 4.
    m_columns = {Column::keep, Column::search};
    if (m_state.rankedFor) {
        m_columns << Column::rank << Column::ownRank;
    }
    m_columns << Column::popularity << Column::difficulty << Column::top << Column::foundIn;
    endResetModel();
}

std::optional<ExploreLine::Key> ExploreTableModel::sortKey(Column column) {
    switch (column) {
    case Column::keep:
        return ExploreLine::Key::kept;
    case Column::search:
        return ExploreLine::Key::text;
    case Column::rank:
        return ExploreLine::Key::rank;
    case Column::ownRank:
        return ExploreLine::Key::ownRank;
    case Column::popularity:
        return ExploreLine::Key::popularity;
    case Column::difficulty:
        return ExploreLine::Key::difficulty;
    case Column::foundIn:
        return ExploreLine::Key::foundIn;
    case Column::top:
        // The top apps have no single value to order by, so this column offers no sort key.
        return std::nullopt;
    }
    return std::nullopt;
}

QString ExploreTableModel::title(Column column) const {
    switch (column) {
    case Column::keep:
        return {};
    case Column::search:
        return QStringLiteral("Search");
    case Column::rank:
        return QStringLiteral("Rank");
    case Column::ownRank:
        // The header has room for little, so it takes only the brand part of the compared app's
        // name, while the column's tool tip gives the full name.
        return m_state.comparedName ? brandPart(*m_state.comparedName) : QStringLiteral("You");
    case Column::popularity:
        return QStringLiteral("Popularity");
    case Column::difficulty:
        return QStringLiteral("Difficulty");
    case Column::top:
        return QStringLiteral("Top 5");
    case Column::foundIn:
        return QStringLiteral("Found in");
    }
    return {};
}

int ExploreTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means the view asks for children of a cell; a flat table has none.
    return parent.isValid() ? 0 : int(m_state.lines.size());
}

int ExploreTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ExploreTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_state.lines.size()) {
        return {};
    }
    const ExploreLine& line = m_state.lines[index.row()];
    const Column column = columnAt(index.column());
    // The box only reports line.kept. There is no setData here, so ticking it has to be handled
    // outside the model.
    if (role == Qt::CheckStateRole && column == Column::keep) {
        return line.kept ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::AccessibleTextRole && column == Column::keep) {
        return ExploreTexts::keepName(line.search.text);
    }
    if (role == Qt::DisplayRole) {
        switch (column) {
        case Column::search:
            return line.search.text;
        case Column::rank:
            // Rank 12 reads "#12"; a missing rank shows a dash, so the cell is not blank.
            return line.search.rank ? QStringLiteral("#") + QString::number(*line.search.rank)
                                    : QStringLiteral("–");
        case Column::ownRank:
            return line.ownRank ? QStringLiteral("#") + QString::number(*line.ownRank)
                                : QStringLiteral("–");
        case Column::foundIn:
            return line.foundIn();
        // Popularity, difficulty, top and keep give no display text. The first two still explain
        // themselves in the tool tip, and keep answers through its check state.
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (column) {
        case Column::keep:
            return QStringLiteral("Keep this search (Space). Kept searches gather on the bar below, "
                                  "ready to copy.");
        case Column::rank:
            return PlainText::toolTip(ExploreTexts::rankHelp(line.search.rank, m_state.rankedFor));
        case Column::ownRank:
            return PlainText::toolTip(
                ExploreTexts::ownRankHelp(m_state.comparedName, line.ownRank));
        case Column::popularity:
            // Evidence decides whether popularity counts as known; the filling pair only matters
            // while it is missing.
            return ExploreTexts::popularityHelp(line.evidence.has_value(), m_state.popularityFilling);
        case Column::difficulty:
            return ExploreTexts::difficultyHelp(line.difficulty.has_value(), m_state.topsFilling);
        case Column::foundIn:
            return exploreOriginExplanation(Explore::originKind(line.search.origins),
                                            m_state.rankedFor.has_value());
        default:
            return {};
        }
    }
    return {};
}

QVariant ExploreTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return title(columnAt(section));
}

Qt::ItemFlags ExploreTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (columnAt(index.column()) == Column::keep) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

} // namespace vantora
