#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include "support/WaitUntil.h"
#include "ui/kit/ShownWhole.h"
#include "ui/kit/AfterFirstPaint.h"

namespace vantora {
namespace {

// Work kept for the screen whole waits through pictures in which a part still stands in for its
// content, however often the window is painted, and starts after the first picture without one;
// work kept for the first paint starts at the first picture all the same.
TEST(AfterFirstPaintTest, TheScreenWholeWaitsForEveryPartStandingIn) {
    QWidget window;
    window.resize(240, 120);
    auto* part = new QLabel(QStringLiteral("Reading\u2026"), &window);
    ShownWhole::setWaiting(*part, true);
    bool painted = false;
    bool whole = false;
    QObject::connect(new AfterFirstPaint(&window), &AfterFirstPaint::firstPaintPassed,
                     [&painted] { painted = true; });
    QObject::connect(new AfterFirstPaint(&window, AfterFirstPaint::Until::screenWhole),
                     &AfterFirstPaint::firstPaintPassed, [&whole] { whole = true; });
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return painted; }));
    // Another picture, still with the part standing in.
    window.update();
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(whole);
    ShownWhole::setWaiting(*part, false);
    part->setText(QStringLiteral("Read"));
    EXPECT_TRUE(test::waitUntil([&] { return whole; }));
}

} // namespace
} // namespace vantora
