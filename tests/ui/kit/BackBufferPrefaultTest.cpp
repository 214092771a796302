#include "ui/kit/BackBufferPrefault.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include "support/ResidentPages.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

// A window that tells when it has painted.
class PaintedWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override { painted = true; }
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

} // namespace
} // namespace vantora
