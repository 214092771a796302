#include "ui/kit/BackBufferPrefault.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "support/ResidentPages.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

// A window that tells when it has painted, in one colour over the whole of it.
class PaintedWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(30, 120, 200));
        painted = true;
    }
};

// The buffer is sized and its pages laid as the window is made, before its first paint: larger
// than any heap reuses, its image starts out on pages never written.
TEST(BackBufferPrefaultTest, TheBufferIsLaidAsTheWindowIsMade) {
    PaintedWindow window;
    window.resize(3000, 3000);
    new BackBufferPrefault(&window);
    window.winId();
    QBackingStore* store = window.backingStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->size(), window.size());
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(test::waitUntil([image] {
        return test::ResidentPages::of(image->constBits(), image->sizeInBytes()).all();
    }));
    EXPECT_FALSE(window.painted);
}

// The buffer sized early is the one the first picture paints, whole.
TEST(BackBufferPrefaultTest, TheFirstPictureIsWhole) {
    PaintedWindow window;
    window.resize(400, 300);
    new BackBufferPrefault(&window);
    window.show();
    ASSERT_TRUE(test::waitUntil([&window] { return window.painted; }));
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shown.size(), window.size());
    for (const QPoint at : {QPoint(0, 0), QPoint(399, 299), QPoint(200, 150), QPoint(399, 0)}) {
        EXPECT_EQ(shown.pixelColor(at), QColor(30, 120, 200)) << at.x() << "," << at.y();
    }
}

} // namespace
} // namespace vantora
