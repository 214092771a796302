#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include "ui/kit/ShownWhole.h"

namespace vantora {
namespace {

// A screen is whole once no part of it that is shown waits for its content: a waiting part
// hidden (a page of a stack not shown) does not count, one shown anywhere in it does, and a part
// that has its content counts no more.
TEST(ShownWholeTest, AScreenIsWholeOnceNoShownPartWaits) {
    QWidget screen;
    auto* column = new QVBoxLayout(&screen);
    auto* page = new QWidget;
    auto* inner = new QWidget(page);
    auto* hidden = new QWidget;
    column->addWidget(page);
    column->addWidget(hidden);
    hidden->hide();
    EXPECT_FALSE(ShownWhole::of(screen)) << "a screen not shown is not whole";
    screen.show();
    EXPECT_TRUE(ShownWhole::of(screen));

    ShownWhole::setWaiting(*hidden, true);
    EXPECT_TRUE(ShownWhole::of(screen));
    ShownWhole::setWaiting(*inner, true);
    EXPECT_FALSE(ShownWhole::of(screen));
    ShownWhole::setWaiting(*inner, false);
    EXPECT_TRUE(ShownWhole::of(screen));
    ShownWhole::setWaiting(screen, true);
    EXPECT_FALSE(ShownWhole::of(screen));
}

// A part put into a shown screen is shown only at the next turn: a page that puts a waiting part
// in place of its spinner is not whole in the picture drawn meanwhile. A part hidden on purpose,
// or one of another window, does not count.
TEST(ShownWholeTest, AWaitingPartAboutToBeShownCounts) {
    QWidget screen;
    auto* column = new QVBoxLayout(&screen);
    screen.show();
    ASSERT_TRUE(ShownWhole::of(screen));

    auto* arriving = new QWidget;
    auto* inner = new QWidget(arriving);
    ShownWhole::setWaiting(*inner, true);
    column->addWidget(arriving);
    ASSERT_FALSE(arriving->isVisible());
    EXPECT_FALSE(ShownWhole::of(screen));
    arriving->hide();
    EXPECT_TRUE(ShownWhole::of(screen));

    auto* dialog = new QWidget(&screen, Qt::Dialog);
    ShownWhole::setWaiting(*dialog, true);
    EXPECT_TRUE(ShownWhole::of(screen));
}

} // namespace
} // namespace vantora
