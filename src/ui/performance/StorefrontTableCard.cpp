/*
 * Builds the card around one table and keeps it in step with the sort and "show all" choices. The
 * rows are picked from the report once; header clicks and the button only change the shared state
 * and then call refresh(), which sorts, cuts and hands the rows to the model and resizes the
 * table. The state is held by reference, so its owner must outlive the card. Double-clicks and the
 * context menu both end in openPlan(), which emits planRequested() for known codes only.
 */
#include "ui/performance/StorefrontTableCard.h"

#include <algorithm>
#include <iterator>

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SectionHeader.h"
#include "ui/kit/TableTuner.h"
#include "ui/performance/AlternateRowTint.h"
#include "ui/performance/BarCellDelegate.h"
#include "ui/kit/LinkButton.h"
#include "ui/performance/PeriodPhrases.h"
#include "ui/performance/StorefrontTableModel.h"

namespace vantora {

namespace {

// Each column's least and first width, in the model's column order.
constexpr int storefrontMinimumWidths[] = {130, 110, 110, 100, 100};
constexpr int storefrontIdealWidths[] = {190, 130, 130, 120, 120};

bool storefrontTableKnows(const QString& code) {
    for (const Storefront& storefront : storefrontTable()) {
        if (storefront.code() == code) {
            return true;
        }
    }
    return false;
}

} // namespace

// A column outside the five has no least width, so 0 lets any width pass.
int StorefrontTableCard::minimumColumnWidth(int column) {
    return column >= 0 && column < 5 ? storefrontMinimumWidths[column] : 0;
}

std::optional<QString> StorefrontTableCard::planItemTitle(const QString& code, const QString& current) {
    if (!storefrontTableKnows(code)) {
        // Without a title showMenu() opens no menu at all.
        return std::nullopt;
    }
    if (code == current) {
        return QStringLiteral("Open Plan");
    }
    return QStringLiteral("Open Plan for ") + storefrontForCode(code).name();
}

StorefrontTableCard::StorefrontTableCard(const PerformanceReport& report, QString current,
                                         StorefrontTableState& state, QWidget* parent)
    : CardFrame(20, parent)
    , m_rows(StorefrontRows::rows(report.storefronts))
    , m_current(std::move(current))
    , m_state(state)
    , m_model(new StorefrontTableModel(this))
    , m_table(new QTableView) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Whether there is a title depends on the row count alone, so asking with false settles for
    // good if the button is needed. With twelve rows or fewer m_showAll stays null; otherwise its
    // text is empty until refresh() sets it.
    if (StorefrontRows::showAllTitle(int(m_rows.size()), false)) {
        m_showAll = new LinkButton(QString(), nullptr, 12, QFont::Medium);
        m_showAll->setObjectName(QStringLiteral("showAllButton"));
        connect(m_showAll, &QAbstractButton::clicked, this, [this] {
            m_state.showAll = !m_state.showAll;
            refresh();
        });
    }
    layout->addWidget(new SectionHeader(QStringLiteral("Storefronts"),
                                        StorefrontRows::info(PeriodPhrases::last(report.period)),
                                        m_showAll));
    // The model comes before the header setup: the header has no sections until a model gives it
    // columns, and the calls for single columns below need them.
    m_table->setModel(m_model);
    TableTuner{StorefrontRows::rowHeight, true, false}.apply(*m_table);
    m_table->setItemDelegate(new BarCellDelegate(StorefrontRows::rowHeight, false, m_table));
    AlternateRowTint::install(*m_table);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Neither bar is needed: refresh() makes the table as tall as its rows, and keepColumnWidths()
    // makes it at least as wide as its columns.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setAccessibleName(QStringLiteral("Storefronts"));
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setFixedHeight(36);
    // This sets the mode of every section, so it has to come before the line that makes the first
    // one stretch.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The header knows a single least size for all sections, so it gets the smallest, 100;
    // keepColumnWidths() enforces the larger ones.
    header->setMinimumSectionSize(*std::min_element(std::begin(storefrontMinimumWidths),
                                                    std::end(storefrontMinimumWidths)));
    // Column 0 stretches over what is left, so only the other four take a first width.
    for (int column = 1; column < 5; ++column) {
        header->resizeSection(column, storefrontIdealWidths[column]);
    }
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { keepColumnWidths(column, width); });
    // The signal was connected after the first widths were set, so the table's least width is
    // worked out here by hand.
    keepColumnWidths(0, header->sectionSize(0));
    connect(header, &QHeaderView::sectionClicked, this, &StorefrontTableCard::sortBy);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        openPlan(index.data(StorefrontTableModel::codeRole).toString());
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, &StorefrontTableCard::showMenu);
    layout->addWidget(m_table);
    refresh();
}

bool StorefrontTableCard::openPlan(const QString& code) {
    if (!storefrontTableKnows(code)) {
        return false;
    }
    emit planRequested(code);
    return true;
}

// Column 1 dragged to 104 is put back to 110. That resize emits sectionResized again, and the
// nested call, now with an allowed width, goes on to set the table's least width; hence the early
// return. With the first widths that is 130 + 130 + 130 + 120 + 120 = 630, plus the frame.
void StorefrontTableCard::keepColumnWidths(int column, int width) {
    QHeaderView* header = m_table->horizontalHeader();
    if (column > 0 && width < minimumColumnWidth(column)) {
        header->resizeSection(column, minimumColumnWidth(column));
        return;
    }
    // The storefront column takes what the others leave, never less than its own least width.
    int least = minimumColumnWidth(0) + 2 * m_table->frameWidth();
    for (int other = 1; other < 5; ++other) {
        least += header->sectionSize(other);
    }
    m_table->setMinimumWidth(least);
}

void StorefrontTableCard::sortBy(int column) {
    const StorefrontColumn picked = StorefrontTableModel::columnAt(column);
    if (picked == m_state.column) {
        m_state.ascending = !m_state.ascending;
    } else {
        m_state.column = picked;
        // A newly picked column starts ascending, even though the table first opens with downloads
        // descending.
        m_state.ascending = true;
    }
    refresh();
}

void StorefrontTableCard::refresh() {
    // All rows are sorted before the cut, so the few shown are the first of the whole order. The
    // model gets the full list as well, to scale its bars.
    const QList<StorefrontFigures> sorted =
        StorefrontRows::sorted(m_rows, m_state.column, m_state.ascending);
    const int shown = StorefrontRows::shownCount(int(sorted.size()), m_state.showAll);
    m_model->setRows(sorted.first(shown), sorted, m_current);
    m_table->setFixedHeight(StorefrontRows::tableHeight(shown));
    int column = 0;
    for (int i = 0; i < 5; ++i) {
        if (StorefrontTableModel::columnAt(i) == m_state.column) {
            column = i;
        }
    }
    // This only draws the arrow; the rows reach the model already in order.
    m_table->horizontalHeader()->setSortIndicator(
        column, m_state.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (m_showAll) {
        const QString title =
            StorefrontRows::showAllTitle(int(sorted.size()), m_state.showAll).value_or(QString());
        m_showAll->setText(title);
        m_showAll->setAccessibleName(title);
    }
}

void StorefrontTableCard::showMenu(const QPoint& position) {
    // The position is in the viewport's coordinates, which indexAt() expects. The popup maps it
    // through the viewport too; going through the table would shift the menu by the header's
    // height.
    const QModelIndex index = m_table->indexAt(position);
    if (!index.isValid()) {
        return;
    }
    const QString code = index.data(StorefrontTableModel::codeRole).toString();
    const std::optional<QString> title = planItemTitle(code, m_current);
    if (!title) {
        return;
    }
    // popup() returns at once, so the menu lives on the heap until it closes, and the action holds
    // its own copy of the code.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(PlainText::actionTitle(*title), this, [this, code] { openPlan(code); });
    menu->popup(m_table->viewport()->mapToGlobal(position));
}

} // namespace vantora
