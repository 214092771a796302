#include <QCoreApplication>
#include <QExposeEvent>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "support/WaitUntil.h"
#include "support/ui/ScrolledPage.h"
#include "ui/kit/LayoutBeforeExpose.h"

namespace vantora {
namespace {

// The places a widget was painted at, one for each paint.
class PaintedPlaces : public QObject {
public:
    explicit PaintedPlaces(QWidget& widget) { widget.installEventFilter(this); }
    QList<QRect> places;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            places.append(static_cast<QWidget*>(watched)->geometry());
        }
        return false;
    }
};

// A page changed while its window is on screen asks for its layout level by level, a turn a
// level; when the window system asks for a picture meanwhile, the picture shows it laid out.
TEST(LayoutBeforeExposeTest, AWindowAskedToPaintWithLayoutsWaitingPaintsThemLaidOut) {
    QWidget window;
    layOutBeforeExpose(window);
    window.resize(420, 320);
    QWidget* page = test::scrolledPage(window);
    auto* column = new QVBoxLayout(page);
    auto* top = new QLabel(QStringLiteral("A heading"), page);
    auto* below = new QLabel(QStringLiteral("A line under it"), page);
    column->addWidget(top);
    column->addWidget(below);
    column->addStretch(1);
    PaintedPlaces painted(*below);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(test::waitUntil([&] { return !painted.places.isEmpty(); }, 10'000));
    painted.places.clear();
    // The heading grows, moving the line under it, and the window system asks for a picture.
    top->setMinimumHeight(120);
    QExposeEvent expose(QRegion(QRect(QPoint(0, 0), window.size())));
    QCoreApplication::sendEvent(window.windowHandle(), &expose);
    ASSERT_TRUE(test::waitUntil(
        [&] { return below->geometry().top() > top->geometry().top() + 120; }, 10'000));
    ASSERT_FALSE(painted.places.isEmpty());
    EXPECT_EQ(painted.places.first(), below->geometry());
}

} // namespace
} // namespace vantora
