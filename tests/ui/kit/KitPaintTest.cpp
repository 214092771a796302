#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QThreadPool>

#include "support/PoolHold.h"
#include "support/WaitUntil.h"
#include "ui/kit/KitPaint.h"

namespace vantora {
namespace {

// A see-through picture 40 by 300 device pixels, shaded from top to bottom so that a band
// drawn out of place shows.
QImage kitPaintTallPicture(double ratio) {
    QImage picture(40, 300, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter paint(&picture);
    QLinearGradient shade(0, 0, 0, 300);
    shade.setColorAt(0, QColor(200, 30, 30, 120));
    shade.setColorAt(1, QColor(30, 30, 200, 230));
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(Qt::NoPen);
    paint.setBrush(shade);
    paint.drawRoundedRect(QRectF(0, 0, 40, 300), 20, 20);
    paint.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// The picture drawn onto a page under a clip of two pieces, which keeps Qt's raster engine off
// its plain copy, whole or in bands.
QImage kitPaintOntoPage(const QImage& picture, bool inBands) {
    const double ratio = picture.devicePixelRatio();
    QImage page(int(60 * ratio), int(400 * ratio), QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(ratio);
    page.fill(QColor(240, 240, 235));
    QPainter paint(&page);
    paint.setClipRegion(QRegion(0, 0, 60, 150) + QRegion(0, 160, 30, 240));
    const QPointF at(7, 11);
    if (inBands) {
        KitPaint::drawImageInBands(paint, at, picture);
    } else {
        paint.drawImage(at, picture);
    }
    paint.end();
    return page;
}

// A picture drawn in bands looks as the same picture drawn whole, and is drawn while every
// thread of Qt's pool is busy: drawn whole, Qt would share its rows out to that pool and wait.
TEST(KitPaintTest, APictureDrawnInBandsLooksAsDrawnWholeWithoutQtsPool) {
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage picture = kitPaintTallPicture(ratio);
        const QImage whole = kitPaintOntoPage(picture, false);
        QImage banded;
        std::atomic<bool> drawn = false;
        test::PoolHold hold(*QThreadPool::globalInstance());
        // Drawn on a thread of its own, so a draw that waits for the pool fails this test
        // instead of hanging it.
        std::thread painter([&] {
            banded = kitPaintOntoPage(picture, true);
            drawn = true;
        });
        const bool drawnWhileHeld = test::waitUntil([&drawn] { return drawn.load(); });
        hold.release();
        painter.join();
        EXPECT_TRUE(drawnWhileHeld);
        EXPECT_EQ(banded, whole);
    }
}

} // namespace
} // namespace vantora
