/*
 * Serves the card's rows to the table view as text, alignment, fonts, tooltips, bar lengths and
 * storefront codes. The card calls setRows() with rows already sorted and cut, and the model never
 * reorders them. Column numbers are turned into figures by columnAt(), which the card also uses
 * for sorting and the sort arrow, so a new column order starts there. The number of columns, 5, is
 * repeated in the counts, loops and m_scales, and has to change in all of them together.
 */
#include "ui/performance/StorefrontTableModel.h"

#include <QFont>

#include "model/Storefront.h"
#include "platform/NumberFormats.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/performance/BarCellDelegate.h"

namespace vantora {

StorefrontTableModel::StorefrontTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// Numbers outside the table are clamped, not refused: -1 gives the name column and 7 the search
// share.
StorefrontColumn StorefrontTableModel::columnAt(int column) {
    static const StorefrontColumn columns[] = {StorefrontColumn::name, StorefrontColumn::seen,
                                               StorefrontColumn::downloadRate,
                                               StorefrontColumn::downloads,
                                               StorefrontColumn::searchShare};
    return columns[std::clamp(column, 0, 4)];
}

QString StorefrontTableModel::title(int column) {
    switch (columnAt(column)) {
    case StorefrontColumn::name:
        return QStringLiteral("Storefront");
    case StorefrontColumn::seen:
        return QStringLiteral("Seen in search");
    case StorefrontColumn::downloadRate:
        return QStringLiteral("Download rate");
    case StorefrontColumn::downloads:
        return QStringLiteral("Downloads");
    case StorefrontColumn::searchShare:
        break;
    }
    return QStringLiteral("Search share");
}

// The scales come from all rows, so a bar keeps its length when "Show All" adds or removes rows.
// The reset tells the view to drop its old indexes, which may point at rows that are gone or
// moved.
void StorefrontTableModel::setRows(QList<StorefrontFigures> shown, const QList<StorefrontFigures>& all,
                                   QString current) {
    beginResetModel();
    m_rows = std::move(shown);
    m_current = std::move(current);
    // Column 0 holds names and has no bar, so its scale stays at 1.
    for (int column = 1; column < 5; ++column) {
        m_scales[column] = StorefrontRows::scale(all, columnAt(column));
    }
    endResetModel();
}

int StorefrontTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows: Qt asks with a valid parent to look for children, and the answer
    // has to be 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StorefrontTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

QVariant StorefrontTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const StorefrontFigures& row = m_rows[index.row()];
    const StorefrontColumn column = columnAt(index.column());
    const QString dash = QStringLiteral("\u2013");
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case StorefrontColumn::name: {
            const QString flag = flagEmoji(row.s.territory);
            return flag.isEmpty() ? row.name : flag + QStringLiteral("  ") + row.name;
        }
        case StorefrontColumn::seen:
            return formatCount(row.seen);
        case StorefrontColumn::downloadRate:
            // Tests the count rather than the rate, whose -1 would otherwise be formatted as a
            // percentage. The search share below does the same with first downloads.
            return row.seen < 1 ? dash : formatPercent(row.downloadRate);
        case StorefrontColumn::downloads:
            return formatCount(row.downloads);
        case StorefrontColumn::searchShare:
            return row.s.all.firstDownloads < 1 ? dash : formatPercent(row.searchShare);
        }
        return {};
    case Qt::TextAlignmentRole:
        return column == StorefrontColumn::name ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (row.s.territory == m_current) {
            QFont font;
            font.setWeight(QFont::DemiBold);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        // Only the name cell explains the double-click, though it works on each cell of the row.
        if (column != StorefrontColumn::name) {
            return {};
        }
        if (row.s.territory == m_current) {
            return QStringLiteral("The storefront picked in the toolbar");
        }
        return QStringLiteral("Double-click to open the plan for ") +
               storefrontForCode(row.s.territory).storefrontNameInSentence();
    case BarCellDelegate::barRole: {
        if (column == StorefrontColumn::name) {
            return {};
        }
        // A missing figure counts as 0 and so gets an empty bar, while its text is a dash.
        const double value = StorefrontRows::sortValue(row, column).value_or(0);
        const double scale = m_scales[index.column()];
        // With 200 as the column's largest value, a row of 50 gives 0.25. The scale is 0 when the
        // largest value is 0, and dividing by it would give NaN.
        return scale > 0 ? value / scale : 0.0;
    }
    case BarCellDelegate::barColourRole:
        return QVariant::fromValue(column == StorefrontColumn::downloads ? hueSolid(Hue::accent)
                                                                         : Palette::accentLight());
    // The column plays no part here, so a double-click or a context menu on any cell finds its
    // row's storefront.
    case codeRole:
        return row.s.territory;
    default:
        return {};
    }
}

QVariant StorefrontTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return title(section);
    }
    // Titles align as data() aligns the cells under them: the name to the left, figures to the
    // right.
    if (role == Qt::TextAlignmentRole) {
        return section == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                            : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

} // namespace vantora
