#include <gtest/gtest.h>

#include <memory>

#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "support/WaitUntil.h"
#include "support/ui/PaintRegions.h"
#include "ui/kit/HoverlessTableView.h"

namespace vantora {
namespace {

// How many rows of the height the region covers, each of its bands counted whole.
int rowsIn(const QRegion& region, int rowHeight) {
    int count = 0;
    for (const QRect& each : region) {
        count += (each.height() + rowHeight - 1) / rowHeight;
    }
    return count;
}

// With the pointer over a table scrolled by the wheel's three rows, Qt's own view paints the
// rows the pointer left and reached beside those scrolled in; a view whose cells look the same
// under the pointer paints only those scrolled in.
TEST(HoverlessTableViewTest, ScrollingUnderThePointerPaintsOnlyTheRowsScrolledIn) {
    constexpr int rowHeight = 30;
    const struct {
        const char* what;
        bool hoverless;
        int extraRows;
    } cases[] = {
        {"Qt's own view", false, 2},
        {"the hoverless view", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStandardItemModel model(200, 3);
        std::unique_ptr<QTableView> table =
            c.hoverless ? std::make_unique<HoverlessTableView>() : std::make_unique<QTableView>();
        table->setModel(&model);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        table->verticalHeader()->hide();
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->resize(400, 20 * rowHeight);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
        QWidget* viewport = table->viewport();
        QCursor::setPos(viewport->mapToGlobal(QPoint(100, 5 * rowHeight + rowHeight / 2)));
        // The view learns where the pointer is as it scrolls once.
        table->verticalScrollBar()->setValue(rowHeight);
        QTest::qWait(20);
        test::PaintRegions paints(*viewport);
        table->verticalScrollBar()->setValue(4 * rowHeight);
        ASSERT_TRUE(test::waitUntil([&] { return !paints.painted.isEmpty(); }));
        QTest::qWait(20);
        EXPECT_EQ(rowsIn(paints.painted, rowHeight), 3 + c.extraRows);
    }
}

} // namespace
} // namespace vantora
