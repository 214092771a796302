#include "ui/keywords/KeywordTableModel.h"

#include <algorithm>
#include <numeric>


namespace vantora {

KeywordTableModel::KeywordTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void KeywordTableModel::setLines(QList<KeywordLine> lines) {
    bool sameSearches = lines.size() == m_lines.size();
    for (qsizetype index = 0; sameSearches && index < lines.size(); ++index) {
        sameSearches = lines[index].row.id == m_lines[index].row.id &&
                       keywordGroup(lines[index].row.placement) ==
                           keywordGroup(m_lines[index].row.placement);
    }
    if (sameSearches) {
        if (lines == m_lines) {
            return;
        }
        m_lines = std::move(lines);
        computeSortNumbers();
        if (!m_entries.isEmpty()) {
            emit dataChanged(index(0, 0), index(int(m_entries.size()) - 1, columnCount() - 1));
        }
        return;
    }
    beginResetModel();
    m_lines = std::move(lines);
    rebuildEntries();
    computeSortNumbers();
    endResetModel();
}

void KeywordTableModel::rebuildEntries() {
    m_entries.clear();
    m_headerRows.clear();
    m_rowOfId.clear();
    m_entries.reserve(m_lines.size() + qsizetype(allUseInCases.size()));
    m_rowOfId.reserve(m_lines.size());
    // Each line's group once, rather than once per group.
    QList<UseIn> groups;
    groups.reserve(m_lines.size());
    for (const KeywordLine& line : std::as_const(m_lines)) {
        groups.append(keywordGroup(line.row.placement));
    }
    for (const UseIn group : allUseInCases) {
        bool headed = false;
        for (qsizetype index = 0; index < m_lines.size(); ++index) {
            if (groups[index] != group) {
                continue;
            }
            if (!headed) {
                m_headerRows.append(int(m_entries.size()));
                m_entries.append({group, -1});
                headed = true;
            }
            m_rowOfId.insert(m_lines[index].row.id, int(m_entries.size()));
            m_entries.append({group, int(index)});
        }
    }
}

void KeywordTableModel::computeSortNumbers() {
    m_sortNumbers.resize(m_lines.size());
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        for (const KeywordColumn column : allKeywordColumns) {
            m_sortNumbers[index][size_t(column)] = keywordSortNumber(m_lines[index], column);
        }
    }
    // Plain text order is code-point order; ranking the texts once keeps each comparison of a
    // sort to one number.
    QList<QList<uint>> points;
    points.reserve(m_lines.size());
    for (const KeywordLine& line : std::as_const(m_lines)) {
        points.append(line.row.text.toUcs4());
    }
    QList<int> order(m_lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&points](int a, int b) { return points[a] < points[b]; });
    for (qsizetype place = 0; place < order.size(); ++place) {
        m_sortNumbers[order[place]][size_t(KeywordColumn::search)] = double(place);
    }
}

double KeywordTableModel::sortNumber(int row, KeywordColumn column) const {
    const int line = m_entries[row].line;
    return line < 0 ? 0 : m_sortNumbers[line][size_t(column)];
}

int KeywordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

int KeywordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(allKeywordColumns.size());
}

QVariant KeywordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const Entry& entry = m_entries[index.row()];
    const auto column = KeywordColumn(index.column());
    if (role == IsHeaderRole) {
        return entry.line < 0;
    }
    if (role == GroupRole) {
        return int(entry.group);
    }
    if (entry.line < 0) {
        if (role == Qt::DisplayRole && column == KeywordColumn::search) {
            return rawValue(entry.group);
        }
        if (role == Qt::ToolTipRole) {
            return keywordGroupInfo(entry.group);
        }
        return {};
    }
    const KeywordLine& line = m_lines[entry.line];
    switch (role) {
    case IdRole:
        return line.row.id;
    case Qt::DisplayRole:
        return column == KeywordColumn::search ? QVariant(line.row.text) : QVariant();
    case Qt::CheckStateRole:
        if (column == KeywordColumn::tick) {
            return line.row.selected ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::AccessibleTextRole:
        return keywordCellSpoken(line, column);
    case Qt::ToolTipRole:
    case HelpRole:
        return keywordCellHelp(line, column, m_progress);
    default:
        return {};
    }
}

bool KeywordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() ||
        KeywordColumn(index.column()) != KeywordColumn::tick || isHeader(index.row()) ||
        !m_setTick) {
        return false;
    }
    const bool ticked = value.toInt() == Qt::Checked;
    const int line = m_entries[index.row()].line;
    m_setTick(m_lines[line].row.id, ticked);
    // The line shows the new tick at once; the next rebuild reads it back from the run.
    m_lines[line].row.selected = ticked;
    m_sortNumbers[line][size_t(KeywordColumn::tick)] = ticked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags KeywordTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (isHeader(index.row())) {
        return Qt::ItemIsEnabled;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (KeywordColumn(index.column()) == KeywordColumn::tick) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant KeywordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return keywordColumnTitle(KeywordColumn(section));
    }
    if (role == Qt::TextAlignmentRole) {
        // Titles stand over the cells' leading edge, as the cells align.
        return int((KeywordColumn(section) == KeywordColumn::tick ? Qt::AlignHCenter : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    }
    if (role == Qt::AccessibleTextRole && KeywordColumn(section) == KeywordColumn::tick) {
        return QStringLiteral("Ticked");
    }
    return {};
}

QString keywordGroupInfo(UseIn group) {
    switch (group) {
    case UseIn::title:
        return QStringLiteral("Category words. They weigh most in the title and subtitle; the "
                              "Plan tab places them.");
    case UseIn::keywordField:
        return QStringLiteral(
            "Specific needs. Their words belong in the 100-character keyword field.");
    case UseIn::consider:
        return QStringLiteral("Middling fit. Tick the ones that truly describe your app.");
    case UseIn::weakFit:
        return QStringLiteral("Unlikely to bring the right people, or worth few characters. "
                              "Tick one if you disagree.");
    }
    return {};
}

QString keywordGroupSymbol(UseIn group) {
    switch (group) {
    case UseIn::title:
        return QStringLiteral("textformat");
    case UseIn::keywordField:
        return QStringLiteral("key");
    case UseIn::consider:
        return QStringLiteral("questionmark.circle");
    case UseIn::weakFit:
        return QStringLiteral("minus.circle");
    }
    return {};
}

} // namespace vantora
