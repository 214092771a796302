#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QSet>
#include <QWidget>

#include "ui/watch/WatchGrid.h"

namespace vantora {
namespace {

// Cells of the heights given, the way the overview's stand-ins ask for theirs.
QList<QWidget*> watchGridCells(const QList<int>& heights) {
    QList<QWidget*> cells;
    for (const int height : heights) {
        auto* cell = new QWidget;
        cell->setMinimumHeight(height);
        cells << cell;
    }
    return cells;
}

// The cells that were moved or resized while it listened.
struct WatchGridChanges : QObject {
    QSet<QObject*> moved;
    QSet<QObject*> resized;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            moved << watched;
        } else if (event->type() == QEvent::Resize) {
            resized << watched;
        }
        return false;
    }
};

// At any width every column has one width, the first starts at the left edge and the last ends
// at the right, and each row is as tall as its tallest cell, 16 below the row above.
TEST(WatchGridTest, ColumnsShareOneWidthAndRowsTheirTallestHeight) {
    struct Case {
        int width;
        int columns;
    };
    for (const Case& each : {Case{700, 2}, Case{1101, 3}, Case{1333, 4}}) {
        SCOPED_TRACE(each.width);
        const QList<int> heights{120, 150, 130, 110, 110, 140, 160, 100, 90};
        WatchGrid grid(watchGridCells(heights));
        grid.resize(each.width, 2000);
        grid.show();
        QApplication::processEvents();
        ASSERT_EQ(grid.columns(), each.columns);
        const QList<QWidget*>& cells = grid.cells();
        int top = 0;
        for (qsizetype row = 0; row * each.columns < cells.size(); ++row) {
            const qsizetype first = row * each.columns;
            const qsizetype end = std::min(first + each.columns, cells.size());
            const int tallest = *std::max_element(heights.begin() + first, heights.begin() + end);
            for (qsizetype index = first; index < end; ++index) {
                const QRect place = cells[index]->geometry();
                EXPECT_EQ(place.width(), cells[0]->width()) << index;
                EXPECT_EQ(place.top(), top) << index;
                EXPECT_EQ(place.height(), tallest) << index;
                if (index == first) {
                    EXPECT_EQ(place.left(), 0);
                } else {
                    const int gap = place.left() - cells[index - 1]->geometry().right() - 1;
                    EXPECT_GE(gap, WatchGrid::spacing) << index;
                    EXPECT_LE(gap, WatchGrid::spacing + 1) << index;
                }
                if (index % each.columns == each.columns - 1) {
                    EXPECT_EQ(place.right(), each.width - 1) << index;
                }
            }
            top += tallest + WatchGrid::spacing;
        }
        EXPECT_EQ(grid.sizeHint().height(), top - WatchGrid::spacing);
    }
}

// A new order moves only the cells whose place changed, and none changes size: two cards that
// swap columns keep their widths, so nothing inside them is laid out again.
TEST(WatchGridTest, ANewOrderMovesOnlyTheCellsWhosePlaceChanged) {
    WatchGrid grid(watchGridCells({120, 120, 120, 120, 120, 120, 120}));
    grid.resize(1101, 2000);
    grid.show();
    QApplication::processEvents();
    QList<QWidget*> order = grid.cells();
    const QList<QRect> places{order[1]->geometry(), order[2]->geometry(), order[5]->geometry()};
    WatchGridChanges changes;
    for (QWidget* cell : order) {
        cell->installEventFilter(&changes);
    }
    std::swap(order[1], order[2]);
    std::swap(order[5], order[6]);
    QWidget* const fifth = order[5];
    QWidget* const sixth = order[6];
    grid.setOrder(order);
    QApplication::processEvents();
    EXPECT_EQ(changes.moved, QSet<QObject*>({order[1], order[2], fifth, sixth}));
    EXPECT_TRUE(changes.resized.isEmpty());
    EXPECT_EQ(order[1]->geometry(), places[0]);
    EXPECT_EQ(order[2]->geometry(), places[1]);
    EXPECT_EQ(fifth->geometry(), places[2]);
    EXPECT_EQ(grid.cells(), order);
}

} // namespace
} // namespace vantora
