#include "ui/rankings/RankingsTableModel.h"

#include <QFont>

#include "ui/kit/PlainText.h"

namespace vantora {

namespace {

constexpr RankColumn rankingsColumns[] = {RankColumn::search, RankColumn::popularity,
                                          RankColumn::difficulty, RankColumn::rank,
                                          RankColumn::topApps, RankColumn::week};

} // namespace

RankingsTableModel::RankingsTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void RankingsTableModel::setLines(QList<RankLine> lines) {
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

RankColumn RankingsTableModel::columnAt(int column) {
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
        return column == RankColumn::search ? QVariant(line.entry.search) : QVariant();
    case Qt::AccessibleTextRole:
        return line.entry.search;
    case Qt::ToolTipRole:
        if (column == RankColumn::search) {
            return PlainText::toolTip(line.searchHelp());
        }
        if (column == RankColumn::rank) {
            return PlainText::toolTip(line.rankHelp());
        }
        return {};
    case Qt::FontRole:
        if (column == RankColumn::search) {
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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const titles[] = {"Search", "Popularity", "Difficulty",
                                         "Rank",   "Top 5",      "Last 7 Days"};
    return QString::fromLatin1(titles[std::clamp(section, 0, 5)]);
}

} // namespace vantora
