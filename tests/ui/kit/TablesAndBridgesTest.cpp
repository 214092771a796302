#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QEventLoop>
#include <QTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/MotionPreference.h"
#include "support/WaitUntil.h"
#include "support/ui/HeadingClick.h"
#include "support/ui/PaintRegions.h"
#include "support/ui/ShownText.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/ColumnsLayout.h"
#include "ui/kit/CurrentRowOutline.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SkeletonGeometry.h"
#include "ui/kit/TableGroupHeader.h"
#include "ui/kit/TableShimmer.h"
#include "ui/kit/TableTuner.h"
#include "ui/kit/TopAppsStack.h"
#include "ui/kit/WindowWidthReader.h"

namespace vantora {
namespace {

using Column = ColumnsLayout::Column;

TEST(TablesAndBridgesTest, ColumnWidthsShrinkBySlackAndShareTheRest) {
    const QList<Column> three{{100, 60, Qt::AlignLeft, false},
                              {80, 80, Qt::AlignLeft, false},
                              {0, 50, Qt::AlignLeft, true}};
    struct Case {
        QList<Column> columns;
        double available, spacing;
        QList<double> widths;
    };
    const Case cases[] = {
        {three, 300, 8, {100, 80, 104}},
        {three, 200, 8, {60, 80, 44}},   // the filler ends below its minimum
        {{{100, 60, Qt::AlignLeft, false}, {50, 50, Qt::AlignRight, false}}, 400, 10, {100, 50}},
        {{}, 300, 8, {}},
        {{{0, 20, Qt::AlignLeft, true}, {0, 20, Qt::AlignLeft, true}}, 108, 8, {50, 50}},
        {three, 0, 8, {60, 80, 0}},
    };
    for (const Case& c : cases) {
        const QList<double> widths = ColumnsLayout::columnWidths(c.columns, c.available, c.spacing);
        ASSERT_EQ(widths.size(), c.widths.size());
        for (qsizetype i = 0; i < widths.size(); ++i) {
            EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << c.available << " column " << i;
        }
    }
    EXPECT_DOUBLE_EQ(ColumnsLayout::idealWidth(three, 8), 100 + 80 + 50 + 16);
    EXPECT_DOUBLE_EQ(ColumnsLayout::cellOffset(100, 40, Qt::AlignRight), 60);
    EXPECT_DOUBLE_EQ(ColumnsLayout::cellOffset(100, 40, Qt::AlignHCenter), 30);
    EXPECT_DOUBLE_EQ(ColumnsLayout::cellOffset(100, 140, Qt::AlignRight), 0);
    EXPECT_DOUBLE_EQ(ColumnsLayout::cellOffset(100, 40, Qt::AlignLeft), 0);
}

TEST(TablesAndBridgesTest, ColumnsLayoutPlacesOnlyPairedCells) {
    QWidget row;
    auto* layout = new ColumnsLayout({{100, 60, Qt::AlignRight, false}, {0, 50, Qt::AlignLeft, true}},
                                     8, &row);
    QLabel* cells[3];
    for (QLabel*& cell : cells) {
        cell = new QLabel(QStringLiteral("x"));
        cell->setFixedSize(30, 20);
        layout->addWidget(cell);
    }
    row.resize(300, 20);
    layout->setGeometry(row.rect());
    EXPECT_EQ(cells[0]->x(), 70);
    EXPECT_EQ(cells[1]->x(), 108);
    EXPECT_FALSE(cells[2]->isVisibleTo(&row));
}

TEST(TablesAndBridgesTest, TopAppsTextsAndGroupHeaders) {
    const QList<TopAppsStack::App> apps{{"1", "Alpha", {}}, {"2", "Beta <b>", {}},
                                        {"3", "Gamma", {}}};
    EXPECT_EQ(topAppsHelp(apps), QStringLiteral("1. Alpha\n2. Beta <b>\n3. Gamma"));
    EXPECT_EQ(topAppsSpoken(apps, true), QStringLiteral("Top apps: Alpha, Beta <b>, Gamma"));
    EXPECT_EQ(topAppsSpoken({}, true), QStringLiteral("Top apps, looking them up"));
    EXPECT_EQ(topAppsSpoken({}, false), QStringLiteral("–"));
    TopAppsStack stack(apps, QStringLiteral("2"), false);
    EXPECT_EQ(test::shownToolTip(stack.toolTip()),
              QStringLiteral("1. Alpha\n2. Beta <b>\n3. Gamma"));
    // A name shown as written, also alone and with an ampersand and quotes but no markup.
    const TopAppsStack alone({{"1", "Tom & \"Jerry\"", {}}}, std::nullopt, false);
    EXPECT_EQ(test::shownToolTip(alone.toolTip()), QStringLiteral("1. Tom & \"Jerry\""));
    EXPECT_EQ(stack.sizeHint().width(), 3 * 28 - 2 * 6 + 3);
    EXPECT_EQ(tableGroupHeaderSpoken(QStringLiteral("Keep"), 0), QStringLiteral("Keep, 0"));
    EXPECT_EQ(tableGroupHeaderSpoken(QStringLiteral("Keep"), std::nullopt), QStringLiteral("Keep"));

    // Assistive technology hears one heading that says the count; the symbol and the figure
    // beside the title say nothing apart.
    TableGroupHeader header(QStringLiteral("Keep"), QStringLiteral("checkmark.circle"),
                            Palette::success(), 1234, std::nullopt);
    header.show();
    QStringList spoken;
    for (QWidget* part : header.findChildren<QWidget*>()) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(part);
        if (!element->state().invisible) {
            spoken.append(element->text(QAccessible::Name));
            EXPECT_EQ(element->role(), QAccessible::Heading);
        }
    }
    EXPECT_EQ(spoken, QStringList{"Keep, 1,234"});
    QStringList shown;
    for (const QLabel* label : header.findChildren<QLabel*>()) {
        shown.append(label->text());
    }
    EXPECT_TRUE(shown.contains("1,234")) << shown.join(u'|').toStdString();
}

TEST(TablesAndBridgesTest, TunerAppliesOnceAndInsetsHeaders) {
    EXPECT_EQ(InsetHeaderView::titleRect(QRect(0, 0, 100, 20), Qt::AlignLeft), QRect(5, 0, 95, 20));
    EXPECT_EQ(InsetHeaderView::titleRect(QRect(0, 0, 100, 20), Qt::AlignHCenter),
              QRect(5, 0, 95, 20));
    EXPECT_EQ(InsetHeaderView::titleRect(QRect(0, 0, 100, 20), Qt::AlignRight), QRect(0, 0, 100, 20));
    EXPECT_EQ(TableCellDelegate::contentRect(QRect(0, 0, 100, 28)), QRect(8, 0, 84, 28));

    QStandardItemModel model(6, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Search"), QStringLiteral("Popularity"),
                                     QStringLiteral("Rank")});
    model.setHeaderData(2, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                        Qt::TextAlignmentRole);
    for (int row = 0; row < 6; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("search %1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QString::number(row * 13)));
        model.setItem(row, 2, new QStandardItem(QString::number(row + 1)));
    }
    QTableView table;
    table.setModel(&model);
    const TableTuner tuner{30, false, true};
    tuner.apply(table);
    QHeaderView* header = table.horizontalHeader();
    tuner.apply(table);
    EXPECT_EQ(table.horizontalHeader(), header);
    EXPECT_EQ(table.viewport()->findChildren<CurrentRowOutline*>().size(), 1);
    EXPECT_TRUE(qobject_cast<InsetHeaderView*>(header));
    EXPECT_EQ(table.verticalHeader()->defaultSectionSize(), 30);
    EXPECT_FALSE(table.showGrid());
    EXPECT_TRUE(header->stretchLastSection());
    table.selectRow(1);
    table.resize(420, 240);
    test::saveShots(table, QStringLiteral("tuned-table"));

    // Alternating rows keep whatever background they had.
    const QColor base = table.palette().color(QPalette::Base);
    TableTuner{30, true, false}.apply(table);
    EXPECT_TRUE(table.alternatingRowColors());
    EXPECT_EQ(table.palette().color(QPalette::Base), base);
}

// The outline of a focused table's current row moves with the rows it outlines: a wheel step
// moves the rows already drawn and paints only the band it uncovers. The pointer is away from
// the table, wherever an earlier test left it: rows passing under it repaint as they are hovered.
TEST(TablesAndBridgesTest, AFocusedTableScrollsItsDrawnRowsWithTheOutline) {
    QStandardItemModel model(200, 3);
    for (int row = 0; row < 200; ++row) {
        for (int column = 0; column < 3; ++column) {
            model.setItem(row, column, new QStandardItem(QStringLiteral("cell %1.%2").arg(row).arg(column)));
        }
    }
    QTableView table;
    table.setModel(&model);
    TableTuner{28, false, true}.apply(table);
    table.resize(420, 320);
    table.show();
    QApplication::setActiveWindow(&table);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QCursor::setPos(table.mapToGlobal(QPoint(table.width() + 40, table.height() + 40)));
    table.setFocus();
    table.setCurrentIndex(model.index(4, 0));
    auto* outline = table.findChild<CurrentRowOutline*>();
    ASSERT_NE(outline, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(table.hasFocus());
    EXPECT_EQ(outline->outlineRect().top(), table.rowViewportPosition(4));

    test::PaintRegions paints(*table.viewport());
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->value() + 2);
    ASSERT_TRUE(test::waitUntil([&paints] { return !paints.painted.isEmpty(); }));
    // And whatever that paint asked for in turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(outline->outlineRect().top(), table.rowViewportPosition(4));
    EXPECT_TRUE(outline->isVisible());
    EXPECT_EQ(outline->geometry(), outline->outlineRect());
    EXPECT_LT(paints.painted.boundingRect().height(), table.viewport()->height() / 2)
        << "painted " << paints.painted.boundingRect().height() << " of "
        << table.viewport()->height();

    table.clearFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(outline->outlineRect().isEmpty());
    EXPECT_FALSE(outline->isVisible());
}

// A table that sorts, given its inset header before or after the tuner, sorts by the heading
// the mouse clicks and turns the order round at a second click.
TEST(TablesAndBridgesTest, AnInsetHeaderSortsItsTableByTheHeadingClicked) {
    for (const bool ownHeader : {false, true}) {
        SCOPED_TRACE(ownHeader);
        QStandardItemModel model;
        for (const QString& text : {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}) {
            model.appendRow({new QStandardItem(text), new QStandardItem(text.toUpper())});
        }
        QTableView table;
        if (ownHeader) {
            table.setHorizontalHeader(new InsetHeaderView(&table));
        }
        table.setModel(&model);
        table.setSortingEnabled(true);
        table.sortByColumn(0, Qt::DescendingOrder);
        TableTuner{28, false, false}.apply(table);
        table.resize(300, 200);
        table.show();
        const auto firstIn = [&model](int column) { return model.item(0, column)->text(); };
        EXPECT_EQ(firstIn(0), QStringLiteral("c"));
        test::clickHeading(table, 1);
        EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 1);
        EXPECT_EQ(firstIn(1), QStringLiteral("A"));
        test::clickHeading(table, 1);
        EXPECT_EQ(firstIn(1), QStringLiteral("C"));
    }
}

TEST(TablesAndBridgesTest, TunedColoursFollowASwitchOfAppearance) {
    for (const bool alternates : {false, true}) {
        QWidget host;
        host.setPalette(test::lightPalette());
        auto* table = new QTableView(&host);
        TableTuner{28, alternates, false}.apply(*table);
        host.setPalette(test::darkPalette());
        const QPalette tuned = table->palette();
        EXPECT_EQ(tuned.color(QPalette::HighlightedText), test::darkPalette().color(QPalette::Text))
            << alternates;
        const QColor base = alternates ? test::darkPalette().color(QPalette::Base)
                                       : Palette::surface().resolve(true);
        EXPECT_EQ(tuned.color(QPalette::Base), base) << alternates;
        host.setPalette(test::lightPalette());
        EXPECT_EQ(table->palette().color(QPalette::HighlightedText),
                  test::lightPalette().color(QPalette::Text))
            << alternates;
    }
}

// Runs the event loop until the reader reports, and returns the width it told.
int nextWidth(WindowWidthReader& reader) {
    QEventLoop loop;
    int width = -1;
    QObject::connect(&reader, &WindowWidthReader::widthChanged, &loop, [&](int told) {
        width = told;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return width;
}

TEST(TablesAndBridgesTest, WindowWidthReaderFollowsItsWindow) {
    QWidget first;
    first.resize(500, 300);
    QWidget second;
    second.resize(700, 300);
    first.show();
    second.show();
    auto* host = new QWidget(&first);
    auto& reader = *new WindowWidthReader(host);
    EXPECT_EQ(nextWidth(reader), first.frameGeometry().width());

    host->setParent(&second);
    EXPECT_EQ(nextWidth(reader), second.frameGeometry().width());
    QList<int> told;
    QObject::connect(&reader, &WindowWidthReader::widthChanged, [&](int w) { told.append(w); });
    first.resize(600, 300);
    second.resize(640, 300);
    EXPECT_EQ(nextWidth(reader), second.frameGeometry().width());
    QApplication::processEvents();
    EXPECT_FALSE(told.contains(first.frameGeometry().width()));

    // Out of every window, nothing more is told.
    host->setParent(nullptr);
    told.clear();
    second.resize(660, 300);
    QApplication::processEvents();
    EXPECT_TRUE(told.isEmpty());
    delete host;
}

TEST(TablesAndBridgesTest, ToolbarItemWidthPinsTheItemHoldingTheAnchor) {
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
    auto* item = new QWidget;
    auto* inner = new QVBoxLayout(item);
    auto* anchor = new QWidget;
    inner->addWidget(anchor);
    bar->addWidget(item);
    ToolbarItemWidth pin(anchor);
    pin.setWidth(120);
    QApplication::processEvents();
    EXPECT_EQ(pin.pinnedItem(), item);
    EXPECT_EQ(item->minimumWidth(), 120);
    pin.setWidth(160);
    QApplication::processEvents();
    EXPECT_EQ(item->maximumWidth(), 160);

    QWidget loose;
    auto* stray = new QWidget(&loose);
    ToolbarItemWidth nothing(stray);
    nothing.setWidth(90);
    QApplication::processEvents();
    EXPECT_EQ(nothing.pinnedItem(), nullptr);
    EXPECT_NE(stray->minimumWidth(), 90);
}

// Paints a loading block in every cell whose text says it is loading, as the tables' delegates
// paint a score or a chance being looked up.
class LoadingCellDelegate : public TableCellDelegate {
public:
    using TableCellDelegate::TableCellDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.data().toString() != QStringLiteral("loading")) {
            TableCellDelegate::paint(painter, option, index);
            return;
        }
        SkeletonBlock::paint(*painter, QRectF(option.rect.adjusted(8, 8, -8, -8)), 3, option.palette,
                             shimmer()->phase(option.rect));
        paintedBlock = true;
    }

    mutable bool paintedBlock = false;
};

// A table of searches whose second column is still loading, shining under `motion`.
struct LoadingTable {
    QStandardItemModel model;
    QTableView table;
    LoadingCellDelegate* delegate = new LoadingCellDelegate(36, false, &table);

    LoadingTable(int rows, const MotionPreference& motion)
        : model(rows, 2) {
        for (int row = 0; row < rows; ++row) {
            model.setItem(row, 0, new QStandardItem(QStringLiteral("search %1").arg(row)));
            model.setItem(row, 1, new QStandardItem(QStringLiteral("loading")));
        }
        table.setItemDelegate(delegate);
        table.setModel(&model);
        delegate->shimmerIn(table, &motion);
        table.resize(400, 200);
    }
};

// The loading blocks painted in a table's cells shine as a skeleton block does, over its cycle,
// while any is in sight; once none is painted, or the table is hidden, the shine stops, so a
// table at rest costs nothing; a block painted again starts it. Under reduced motion they
// stay still.
TEST(TablesAndBridgesTest, LoadingBlocksInCellsShineOnlyWhileInSight) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        MotionPreference motion(reduced);
        LoadingTable loading(3, motion);
        QStandardItemModel& model = loading.model;
        QTableView& table = loading.table;
        LoadingCellDelegate* delegate = loading.delegate;
        TableShimmer* shimmer = delegate->shimmer();
        ASSERT_NE(shimmer, nullptr);
        EXPECT_EQ(shimmer->animation().duration(), SkeletonGeometry::shineCycleMs);
        table.show();
        ASSERT_TRUE(test::waitUntil([&] { return delegate->paintedBlock; }));
        if (reduced) {
            QApplication::processEvents();
            EXPECT_FALSE(shimmer->isShining());
            continue;
        }
        EXPECT_TRUE(shimmer->isShining());
        for (int row = 0; row < 3; ++row) {
            model.item(row, 1)->setText(QStringLiteral("41"));
        }
        EXPECT_TRUE(test::waitUntil([&] { return !shimmer->isShining(); }));
        model.item(1, 1)->setText(QStringLiteral("loading"));
        EXPECT_TRUE(test::waitUntil([&] { return shimmer->isShining(); }));
        table.hide();
        EXPECT_TRUE(test::waitUntil([&] { return !shimmer->isShining(); }));
    }
}

// A scroll holds the band still, so that it is not joined by repaints of the blocks, and the
// cells told to the shine move with the rows, those scrolled out of sight dropped; the band
// goes on by itself once the scrolling stops, and not while the scroll bar's handle is held
// down.
TEST(TablesAndBridgesTest, LoadingBlocksHoldStillWhileTheTableScrolls) {
    MotionPreference motion(false);
    LoadingTable loading(40, motion);
    QTableView& table = loading.table;
    TableShimmer* shimmer = loading.delegate->shimmer();
    table.show();
    ASSERT_TRUE(test::waitUntil(
        [&] { return shimmer->isShining() && !shimmer->shiningCells().isEmpty(); }));
    QScrollBar* bar = table.verticalScrollBar();
    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged);
        ASSERT_TRUE(test::waitUntil(
            [&] { return shimmer->isShining() && !shimmer->shiningCells().isEmpty(); }));
        const QRegion told = shimmer->shiningCells();
        const int top = table.rowViewportPosition(0);
        if (dragged) {
            bar->setSliderDown(true);
        }
        bar->setValue(bar->value() + 1);
        EXPECT_TRUE(shimmer->isHeld());
        // Those the scroll took out of sight are dropped.
        EXPECT_EQ(shimmer->shiningCells(),
                  told.translated(0, table.rowViewportPosition(0) - top) & table.viewport()->rect());
        if (dragged) {
            // Well past the hold, the handle is still down.
            QTest::qWait(TableShimmer::scrollHoldMs * 3);
            EXPECT_TRUE(shimmer->isHeld());
            bar->setSliderDown(false);
        }
        EXPECT_TRUE(test::waitUntil([&] { return shimmer->isShining(); }));
    }
}

// Paints the top-apps placeholders as a table's delegate does while the apps are looked up.
class PlaceholderCells : public QWidget {
public:
    explicit PlaceholderCells(const MotionPreference* motion)
        : shimmer(this, motion) {}

    TableShimmer shimmer;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        TopAppsStack::paintPlaceholders(painter, rect(), palette(), &shimmer);
    }
};

// The top-apps stack's placeholder icons, painted by a table while the apps are looked up, are
// loading blocks that shine with the table's band: painting them runs the table's shimmer and
// the band moves across them. Under reduced motion they stand still.
TEST(TablesAndBridgesTest, TopAppsPlaceholdersShineWithTheTable) {
    EXPECT_TRUE(TopAppsStack::showsPlaceholders({}, true));
    EXPECT_FALSE(TopAppsStack::showsPlaceholders({}, false));
    EXPECT_FALSE(TopAppsStack::showsPlaceholders({{QStringLiteral("1"), QStringLiteral("A"), {}}}, true));
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        MotionPreference motion(reduced);
        PlaceholderCells cells(&motion);
        cells.resize(200, 44);
        cells.show();
        ASSERT_TRUE(test::waitUntil([&] { return cells.isVisible(); }));
        const QImage first = cells.grab().toImage();
        // The five placeholders stand where the stamped stack draws its icons.
        const QColor white(Qt::white);
        EXPECT_NE(first.pixelColor(15, 22), white);
        EXPECT_NE(first.pixelColor(int(1.5 + 4 * 22 + 14), 22), white);
        EXPECT_EQ(first.pixelColor(int(1.5 + 5 * 22 + 14), 22), white);
        if (reduced) {
            QApplication::processEvents();
            EXPECT_FALSE(cells.shimmer.isShining());
            EXPECT_EQ(cells.grab().toImage(), first);
            continue;
        }
        EXPECT_TRUE(cells.shimmer.isShining());
        EXPECT_TRUE(test::waitUntil([&] { return cells.grab().toImage() != first; }));
        cells.hide();
        EXPECT_TRUE(test::waitUntil([&] { return !cells.shimmer.isShining(); }));
    }
}

TEST(TablesAndBridgesTest, GalleryOfTableParts) {
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new TableGroupHeader(QStringLiteral("Worth a try"),
                                           QStringLiteral("checkmark.circle"), Palette::success(),
                                           12, QStringLiteral("Searches worth going after.")));
    column->addWidget(new TableGroupHeader(QStringLiteral("Skip"), QStringLiteral("xmark.circle"),
                                           Palette::danger(), std::nullopt, std::nullopt));
    column->addWidget(new GridHeader(QStringLiteral("RANK"), Qt::AlignRight));
    const QList<TopAppsStack::App> apps{{"1", "Alpha", {}}, {"2", "Beta", {}}, {"3", "Gamma", {}},
                                        {"4", "Delta", {}}};
    column->addWidget(new TopAppsStack(apps, QStringLiteral("2"), false));
    column->addWidget(new TopAppsStack({}, std::nullopt, true));
    column->addWidget(new TopAppsStack({}, std::nullopt, false));
    sheet.resize(320, sheet.sizeHint().height());
    test::saveShots(sheet, QStringLiteral("table-parts"));
    EXPECT_GT(test::inkShare(test::renderWidget(sheet, true, 1)), 0.02);
}

} // namespace
} // namespace vantora
