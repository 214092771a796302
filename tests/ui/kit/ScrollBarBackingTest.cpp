#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "support/WaitUntil.h"
#include "support/ui/PaintRegions.h"
#include "ui/kit/Page.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ScrollBarBacking.h"

namespace vantora {
namespace {

// Paints the canvas, as the page a screen stands on does, whatever its window colour.
class CanvasWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Palette::canvas().resolve(palette()));
    }
};

// A page on the canvas holding a table longer than it shows, its window colour plain white or
// black.
struct CanvasPage {
    CanvasWidget page;
    QStandardItemModel model{60, 1};
    QTableView* table = new QTableView;

    explicit CanvasPage(bool dark) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, dark ? Qt::black : Qt::white);
        page.setPalette(palette);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(10, 10, 10, 10);
        column->addWidget(table);
        table->setFrameShape(QFrame::NoFrame);
        table->setModel(&model);
        page.resize(300, 200);
    }

    // The bar's strip as the page shows it.
    QImage strip() {
        QScrollBar* bar = table->verticalScrollBar();
        return page.grab(QRect(bar->mapTo(&page, QPoint(0, 0)), bar->size())).toImage();
    }
};

// A bar filled with the colour behind it shows as the bare bar did over that colour, in either
// appearance, and a scroll repaints the bar alone, none of the widgets behind it.
TEST(ScrollBarBackingTest, ABackedBarLooksTheSameAndIsRepaintedAlone) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        CanvasPage bare(dark);
        CanvasPage backed(dark);
        ScrollBarBacking::fill(*backed.table, Palette::canvas());
        for (CanvasPage* shown : {&bare, &backed}) {
            shown->page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown->page));
        }
        EXPECT_EQ(backed.strip(), bare.strip());
        QScrollBar* bar = backed.table->verticalScrollBar();
        test::PaintRegions behind(backed.page);
        test::PaintRegions barPaints(*bar);
        bar->setValue(bar->value() + 5);
        ASSERT_TRUE(test::waitUntil([&] { return !barPaints.painted.isEmpty(); }));
        EXPECT_FALSE(behind.painted.intersects(QRect(bar->mapTo(&backed.page, QPoint(0, 0)),
                                                     bar->size())));
    }
}

// A page stands on the canvas and fills its own bar with it: a scroll of a long page repaints
// the bar, not what the page stands on.
TEST(ScrollBarBackingTest, APageRepaintsItsBarAlone) {
    CanvasWidget window;
    auto* page = new Page(600);
    auto* tall = new QWidget;
    tall->setFixedHeight(2000);
    page->addBlock(tall);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QScrollBar* bar = page->verticalScrollBar();
    ASSERT_TRUE(test::waitUntil([&] { return bar->maximum() > 0; }));
    test::PaintRegions behind(window);
    test::PaintRegions barPaints(*bar);
    bar->setValue(bar->value() + 40);
    ASSERT_TRUE(test::waitUntil([&] { return !barPaints.painted.isEmpty(); }));
    EXPECT_FALSE(behind.painted.intersects(QRect(bar->mapTo(&window, QPoint(0, 0)), bar->size())));
}

// The bar's colour follows a change of the appearance, which it does not inherit by itself.
TEST(ScrollBarBackingTest, TheFillFollowsAChangeOfAppearance) {
    CanvasPage page(false);
    ScrollBarBacking::fill(*page.table, Palette::canvas());
    QScrollBar* bar = page.table->verticalScrollBar();
    EXPECT_EQ(bar->palette().color(QPalette::Window), Palette::canvas().light());
    QPalette darker = page.page.palette();
    darker.setColor(QPalette::Window, Qt::black);
    page.page.setPalette(darker);
    EXPECT_EQ(bar->palette().color(QPalette::Window), Palette::canvas().dark());
}

} // namespace
} // namespace vantora
