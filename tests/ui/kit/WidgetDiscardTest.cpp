#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "support/WaitUntil.h"
#include "support/ui/PaintRegions.h"
#include "ui/kit/WidgetDiscard.h"

namespace vantora {
namespace {

// A discarded widget that was on screen leaves a hole its parent paints over; one never shown
// (a page replaced before its window first showed) asks for no paint as it goes, where Qt
// would repaint the spot it was first placed at, in the turn after the window's first picture.
TEST(WidgetDiscardTest, OnlyAWidgetThatWasShownLeavesAPaintBehind) {
    const struct {
        const char* what;
        bool shown;
    } cases[] = {
        {"a widget shown", true},
        {"a widget never shown", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(300, 200);
        auto* page = new QWidget(&window);
        page->setGeometry(20, 20, 120, 60);
        page->setVisible(c.shown);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(20);
        test::PaintRegions paints(window);
        const QPointer<QWidget> kept(page);
        discardWidget(page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(kept.isNull()) << "deleted at the next turn";
        if (c.shown) {
            ASSERT_TRUE(test::waitUntil([&] { return !paints.painted.isEmpty(); }));
            EXPECT_TRUE(paints.painted.contains(QRect(20, 20, 120, 60)));
        } else {
            QTest::qWait(50);
            EXPECT_TRUE(paints.painted.isEmpty()) << paints.painted.boundingRect().width();
        }
    }
}

} // namespace
} // namespace vantora
