#include "ui/kit/TableTuner.h"

#include <QEvent>
#include <QPainter>
#include <QTableView>

#include "ui/kit/CurrentRowOutline.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TableShimmer.h"

namespace vantora {

namespace {

const char* const kTableTunerFollowerName = "tableTunerFollower";

// The colours the table sets for itself, worked out again from the appearance it now has.
void tableTunerTunePalette(QTableView& table) {
    const QPalette& palette = table.palette();
    QPalette tuned = palette;
    tuned.setColor(QPalette::Highlight, Qt::transparent);
    tuned.setColor(QPalette::HighlightedText, tuned.color(QPalette::Text));
    if (!table.alternatingRowColors()) {
        tuned.setColor(QPalette::Base, Palette::surface().resolve(palette));
    }
    if (tuned != palette) {
        table.setPalette(tuned);
    }
}

// Colours set on the table stay put when the appearance changes, so they are set again after
// every change of the palette the table inherits.
class TableTunerFollower : public QObject {
public:
    explicit TableTunerFollower(QTableView& table)
        : QObject(&table) {
        setObjectName(QLatin1String(kTableTunerFollowerName));
        table.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            if (auto* table = qobject_cast<QTableView*>(watched)) {
                tableTunerTunePalette(*table);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TableTuner::apply(QTableView& table) const {
    // Tab leaves the table for the next control, as it does everywhere else; the arrows move
    // between rows and cells.
    table.setTabKeyNavigation(false);
    if (table.showGrid()) {
        // Lines under rows are the cells' own; the view's full grid would box every cell.
        table.setShowGrid(false);
    }
    if (table.alternatingRowColors() != alternates) {
        table.setAlternatingRowColors(alternates);
    }
    tableTunerTunePalette(table);
    if (!table.findChild<QObject*>(QLatin1String(kTableTunerFollowerName),
                                   Qt::FindDirectChildrenOnly)) {
        new TableTunerFollower(table);
    }
    QHeaderView* rows = table.verticalHeader();
    if (rows->sectionResizeMode(0) != QHeaderView::Fixed || rows->defaultSectionSize() != rowHeight) {
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setMinimumSectionSize(1);
        rows->setDefaultSectionSize(rowHeight);
    }
    rows->setVisible(false);
    if (!qobject_cast<InsetHeaderView*>(table.horizontalHeader())) {
        auto* header = new InsetHeaderView(&table);
        header->setSectionsClickable(table.horizontalHeader()->sectionsClickable());
        table.setHorizontalHeader(header);
    }
    if (fillsLastColumn) {
        table.horizontalHeader()->setStretchLastSection(true);
    }
    // The outline lies in the viewport: looked for in the table itself it would never be found,
    // and each apply (a change of appearance applies again) would add one more.
    if (!table.viewport()->findChild<CurrentRowOutline*>(QString(), Qt::FindDirectChildrenOnly)) {
        new CurrentRowOutline(table);
    }
    auto* delegate = qobject_cast<TableCellDelegate*>(table.itemDelegate());
    if (!delegate) {
        table.setItemDelegate(new TableCellDelegate(rowHeight, !alternates, &table));
    }
}

InsetHeaderView::InsetHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    // A plain header starts deaf to clicks; a table's own header answers them, and a sorting
    // table sorts by the heading clicked, so this one does too.
    setSectionsClickable(true);
}

QRect InsetHeaderView::titleRect(const QRect& section, Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight) {
        return section;
    }
    return section.adjusted(inset, 0, 0, 0);
}

void InsetHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) {
        return;
    }
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    initStyleOption(&option);
    option.rect = rect;
    const QVariant align = model() ? model()->headerData(logicalIndex, orientation(),
                                                         Qt::TextAlignmentRole)
                                   : QVariant();
    const Qt::Alignment alignment =
        align.isValid() ? Qt::Alignment(align.toInt()) : defaultAlignment();
    option.textAlignment = alignment;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    option.rect = titleRect(rect, alignment);
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
}

TableCellDelegate::TableCellDelegate(int rowHeight, bool gridLines, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
    , m_gridLines(gridLines) {}

void TableCellDelegate::shimmerIn(QAbstractItemView& view, const MotionPreference* motion) {
    delete m_shimmer;
    m_shimmer = new TableShimmer(view.viewport(), motion);
}

QRect TableCellDelegate::contentRect(const QRect& cell) {
    return cell.adjusted(8, 0, -8, 0);
}

void TableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool dark = isDarkPalette(option.palette);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, Palette::accentSelection().resolve(dark));
    }
    QStyleOptionViewItem inner = option;
    inner.rect = contentRect(option.rect);
    inner.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, inner, index);
    paintSeparator(painter, option, dark);
}

void TableCellDelegate::paintBackdrop(QPainter* painter, const QStyleOptionViewItem& option) const {
    const bool dark = isDarkPalette(option.palette);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, Palette::accentSelection().resolve(dark));
    }
    paintSeparator(painter, option, dark);
}

void TableCellDelegate::paintSeparator(QPainter* painter, const QStyleOptionViewItem& option,
                                       bool dark) const {
    if (m_gridLines) {
        const double line = hairlineThickness(painter->device()->devicePixelRatioF());
        painter->fillRect(QRectF(option.rect.left(), option.rect.bottom() + 1 - line,
                                 option.rect.width(), line),
                          Palette::separator().resolve(dark));
    }
}

QSize TableCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(size.width() + 16);
    size.setHeight(std::max(size.height(), m_rowHeight - 8));
    return size;
}

} // namespace vantora
