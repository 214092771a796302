#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTest>

#include "support/WaitUntil.h"
#include "support/ui/PaintRegions.h"
#include "ui/kit/ScrollWarmup.h"

namespace vantora {
namespace {

// A view that paints a band of colour for every ten lines of pixels.
class BandedView : public QAbstractScrollArea {
public:
    BandedView() {
        viewport()->setAutoFillBackground(true);
        resize(200, 150);
    }

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QPainter painter(viewport());
            for (int top = 0; top < viewport()->height(); top += 10) {
                painter.fillRect(QRect(0, top, viewport()->width(), 10),
                                 QColor::fromHsv((top * 7) % 360, 200, 220));
            }
            return true;
        }
        return QAbstractScrollArea::viewportEvent(event);
    }
};

// Once first painted, a warmed view scrolls a pixel and back, so it paints again only the lines
// scrolled out, and then looks as the same view never warmed does.
TEST(ScrollWarmupTest, AWarmedViewScrollsOnceAndLooksTheSame) {
    BandedView warmed;
    BandedView plain;
    test::PaintRegions paints(*warmed.viewport());
    ScrollWarmup::once(warmed);
    warmed.show();
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&warmed));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    ASSERT_TRUE(test::waitUntil([&] { return paints.each.size() > 1; })) << "the view did not scroll";
    QTest::qWait(20);
    for (qsizetype index = 1; index < paints.each.size(); ++index) {
        for (const QRect& rect : paints.each[index]) {
            EXPECT_LE(rect.height(), 1) << "a later paint " << rect.height() << " pixels high";
        }
    }
    EXPECT_EQ(warmed.viewport()->grab().toImage(), plain.viewport()->grab().toImage());
}

} // namespace
} // namespace vantora
