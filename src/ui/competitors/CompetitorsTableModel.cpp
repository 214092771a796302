/*
 * Flattens sections of competitor rows into one table by keeping a list of lines, each pointing at
 * a section and at one of its rows or its header. setContent replaces sections, seeds, judging ids
 * and that list together, and lookups by line or app id go through the list. Cell texts are worked
 * out on request from the row, the seeds and the judging set, so a change in any of them reaches
 * the table through another setContent call.
 */
#include "ui/competitors/CompetitorsTableModel.h"

#include <QPalette>

#include "ui/competitors/CompetitorTexts.h"
#include "ui/kit/PlainText.h"

namespace vantora {

CompetitorsTableModel::CompetitorsTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void CompetitorsTableModel::setContent(QList<Section> sections, QStringList seeds,
                                       QSet<QString> judging) {
    // The lines hold positions in m_sections, so both change inside one reset; a view reading
    // between the two would follow old positions into new sections.
    beginResetModel();
    m_sections = std::move(sections);
    m_seeds = std::move(seeds);
    m_judging = std::move(judging);
    m_lines.clear();
    for (int section = 0; section < m_sections.size(); ++section) {
        m_lines.append(Line{section, -1});
        for (int row = 0; row < m_sections.at(section).rows.size(); ++row) {
            m_lines.append(Line{section, row});
        }
    }
    endResetModel();
}

// Walks the lines in order, so an id present in two sections gives the line in the earlier one.
int CompetitorsTableModel::lineOf(const QString& id) const {
    for (int line = 0; line < m_lines.size(); ++line) {
        const CompetitorRow* row = rowAt(line);
        if (row && row->entry.id == id) {
            return line;
        }
    }
    return -1;
}

bool CompetitorsTableModel::isHeader(int line) const {
    return line >= 0 && line < m_lines.size() && m_lines.at(line).row < 0;
}

// The pointer leads into m_sections and holds until the next setContent call.
const CompetitorRow* CompetitorsTableModel::rowAt(int line) const {
    if (line < 0 || line >= m_lines.size() || m_lines.at(line).row < 0) {
        return nullptr;
    }
    const Line& at = m_lines.at(line);
    return &m_sections.at(at.section).rows.at(at.row);
}

// Lines have no children, so a valid parent has zero rows.
int CompetitorsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

int CompetitorsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnTotal;
}

QVariant CompetitorsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size()) {
        return {};
    }
    // Header lines are answered for their own roles and leave here; below this block line.row is a
    // real row position.
    const Line& line = m_lines.at(index.row());
    if (line.row < 0) {
        const Section& section = m_sections.at(line.section);
        switch (role) {
        case HeaderRole:
            return section.title;
        case CountRole:
            return qint64(section.rows.size());
        case Qt::AccessibleTextRole:
            return QStringLiteral("%1, %2").arg(section.title).arg(section.rows.size());
        default:
            return {};
        }
    }
    const CompetitorRow& row = m_sections.at(line.section).rows.at(line.row);
    const auto column = CompetitorColumn(index.column());
    // Answered before the column is looked at, so a click on whichever cell of a row yields its
    // app id.
    if (role == IdRole) {
        return row.entry.id;
    }
    if (role == Qt::TextAlignmentRole) {
        return column == CompetitorColumn::app ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                               : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    switch (column) {
    case CompetitorColumn::app:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return row.name;
        }
        if (role == DetailRole) {
            return row.detail;
        }
        if (role == ArtworkRole) {
            return row.artwork.value_or(QString());
        }
        break;
    case CompetitorColumn::kind: {
        const auto cell = CompetitorTexts::kindCell(row.entry, m_judging.contains(row.entry.id));
        if (role == Qt::DisplayRole) {
            return cell.text;
        }
        if (role == Qt::ToolTipRole) {
            return PlainText::toolTip(cell.help);
        }
        // While an app is being judged the help text is spoken in place of the cell text.
        if (role == Qt::AccessibleTextRole) {
            return cell.look == CompetitorTexts::KindCell::Look::judging ? cell.help : cell.text;
        }
        // UserRole is a yes or no for the cell: here whether the kind is judged, for ratings
        // whether the count is other than 0.
        if (role == Qt::UserRole) {
            return cell.look == CompetitorTexts::KindCell::Look::judged;
        }
        break;
    }
    case CompetitorColumn::searches:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return CompetitorTexts::searchesText(row.entry.hits, m_seeds);
        }
        if (role == Qt::ToolTipRole) {
            return PlainText::toolTip(CompetitorTexts::searchesHelp(row.entry.hits, m_seeds));
        }
        if (role == Qt::UserRole) {
            return true;
        }
        break;
    case CompetitorColumn::ratings:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return CompetitorTexts::ratingsText(row.entry.ratings);
        }
        if (role == Qt::UserRole) {
            return row.entry.ratings != 0;
        }
        break;
    // No data here: the view lays a toggle widget over this cell.
    case CompetitorColumn::watch:
        break;
    }
    return {};
}

QVariant CompetitorsTableModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    static const QStringList kTitles = {QStringLiteral("App"), QStringLiteral("Your kind"),
                                        QStringLiteral("Main searches"), QStringLiteral("Ratings"),
                                        QStringLiteral("Watch")};
    if (role == Qt::DisplayRole && section >= 0 && section < kTitles.size()) {
        return kTitles.at(section);
    }
    if (role == Qt::TextAlignmentRole) {
        return section == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                            : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags CompetitorsTableModel::flags(const QModelIndex& index) const {
    // A header line stays enabled so that it isn't drawn greyed out.
    if (!index.isValid() || isHeader(index.row())) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace vantora
