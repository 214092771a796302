/*
 * Lays out placeholder shapes in the order of the report page, from the header through cards and
 * charts to the table, at the same page width of 1160. All of it happens in the constructor, and
 * nothing is kept in members for later updates. Blocks, labels and charts are created without a
 * parent and get one through the layouts they are added to.
 */
#include "ui/performance/PerformanceSkeleton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/CardFrame.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SkeletonChart.h"
#include "ui/kit/MiniSpinner.h"

namespace vantora {

namespace {

// The row has no parent yet. The caller has to pass it to addLayout() of the enclosing column, or
// the row and its widgets stay out of the page.
QHBoxLayout* skeletonRow(int spacing) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

PerformanceSkeleton::PerformanceSkeleton(const MotionPreference* motion, QWidget* parent)
    : Page(1160, parent) {
    // The page is announced with the words of the visible status line, since the blocks themselves
    // say nothing.
    setAccessibleName(QStringLiteral("Downloading your App Store reports"));
    const auto block = [motion](double width, double height) {
        return new SkeletonBlock(width, height, 6, motion);
    };

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    headerColumn->addWidget(
        new KitLabel(QStringLiteral("Search performance"), TextStyle::largeTitle, Palette::textPrimary()));
    auto* status = skeletonRow(8);
    status->addWidget(new MiniSpinner(12));
    status->addWidget(new KitLabel(QStringLiteral("Downloading your App Store reports\u2026"),
                                   TextStyle::caption, Palette::textSecondary()));
    status->addStretch(1);
    headerColumn->addLayout(status);
    headerColumn->addSpacing(6);
    headerColumn->addWidget(block(520, 10));
    addBlock(header);

    // Four cards match the fullest set that PerformancePageData::build() makes; without trial
    // starts the real row has three.
    QList<QWidget*> cards;
    for (int i = 0; i < 4; ++i) {
        auto* card = new CardFrame(20);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(block(90, 8));
        auto* row = skeletonRow(8);
        row->addWidget(block(80, 22));
        row->addStretch(1);
        row->addWidget(block(56, 14));
        column->addLayout(row);
        column->addWidget(block(120, 8));
        cards.append(card);
    }
    addBlock(new MetricCardRow(cards));

    auto* charts = new CardFrame(20);
    auto* chartColumn = new QVBoxLayout(charts);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    chartColumn->setSpacing(16);
    chartColumn->addWidget(block(100, 12));
    auto* chartRow = skeletonRow(32);
    // Equal stretch factors share the width evenly between the two charts.
    chartRow->addWidget(new SkeletonChart(28, 140, motion), 1);
    chartRow->addWidget(new SkeletonChart(28, 140, motion), 1);
    chartColumn->addLayout(chartRow);
    addBlock(charts);

    auto* table = new CardFrame(20);
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(12);
    tableColumn->addWidget(block(100, 12));
    for (int i = 0; i < 5; ++i) {
        auto* row = skeletonRow(12);
        row->addWidget(block(140, 8));
        // The stretch pushes the short blocks to the right edge, so they line up as number columns
        // from row to row.
        row->addStretch(1);
        for (int j = 0; j < 3; ++j) {
            row->addWidget(block(60, 8));
        }
        tableColumn->addLayout(row);
    }
    addBlock(table);
}

} // namespace vantora
