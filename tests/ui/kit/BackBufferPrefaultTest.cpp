#include "ui/kit/BackBufferPrefault.h"

#include <memory>

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QThreadPool>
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

// The worker laying a buffer stops before the buffer goes, however early that is: as the window
// is deleted, or as its first paint, at a size other than the one the buffer was laid at, makes
// the buffer again.
TEST(BackBufferPrefaultTest, TheLayingStopsBeforeTheBufferGoes) {
    enum class Gone { deleted, resized };
    for (const Gone gone : {Gone::deleted, Gone::resized}) {
        SCOPED_TRACE(gone == Gone::deleted ? "deleted" : "resized");
        for (int round = 0; round < 8; ++round) {
            auto window = std::make_unique<PaintedWindow>();
            window->resize(3000, 3000);
            new BackBufferPrefault(window.get());
            window->winId();
            const auto* image = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
            ASSERT_NE(image, nullptr);
            ASSERT_TRUE(test::waitUntil([image] {
                return test::ResidentPages::of(image->constBits(), image->sizeInBytes()).resident > 0;
            }));
            if (gone == Gone::deleted) {
                window.reset();
            } else {
                window->resize(2000, 2000);
                window->show();
                ASSERT_TRUE(test::waitUntil([&window] { return window->painted; }));
                EXPECT_EQ(window->backingStore()->size(), QSize(2000, 2000));
            }
            QThreadPool::globalInstance()->waitForDone();
        }
    }
}

} // namespace
} // namespace vantora
