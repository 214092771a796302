#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "platform/WorkerPool.h"
#include "support/PoolHold.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

// Qt splits a large gradient fill into pieces for its own thread pool and waits for them: were
// the program's work on that pool, a full pool would stall every paint until the work ended.
TEST(WorkerPoolPaintingTest, LargeFillsPaintWhileEveryWorkerIsBusy) {
    test::PoolHold hold;
    std::atomic<bool> painted = false;
    // Painted on a thread of its own, so a stalled fill fails this test instead of hanging it.
    std::thread painter([&painted] {
        QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
        QLinearGradient gradient(0, 0, 800, 800);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::darkBlue);
        QPainter paint(&image);
        paint.fillRect(image.rect(), gradient);
        paint.end();
        painted = true;
    });
    const bool paintedWhileHeld = test::waitUntil([&painted] { return painted.load(); });
    hold.release();
    painter.join();
    EXPECT_TRUE(paintedWhileHeld);
}

} // namespace
} // namespace vantora
