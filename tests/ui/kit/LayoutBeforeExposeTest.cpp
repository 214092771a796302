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

// Shows the window and waits for its first picture to show the widget watched, whose places are
// then forgotten; whether it came.
bool shownAndPainted(QWidget& window, PaintedPlaces& painted) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !test::waitUntil([&] { return !painted.places.isEmpty(); }, 10'000)) {
        return false;
    }
    painted.places.clear();
    return true;
}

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
    ASSERT_TRUE(shownAndPainted(window, painted));
    // The heading grows, moving the line under it, and the window system asks for a picture.
    top->setMinimumHeight(120);
    QExposeEvent expose(QRegion(QRect(QPoint(0, 0), window.size())));
    QCoreApplication::sendEvent(window.windowHandle(), &expose);
    ASSERT_TRUE(test::waitUntil(
        [&] { return below->geometry().top() > top->geometry().top() + 120; }, 10'000));
    ASSERT_FALSE(painted.places.isEmpty());
    EXPECT_EQ(painted.places.first(), below->geometry());
}

// A change deep in nested widgets asks for their layouts level by level, a turn a level; the
// window's repaint of the change, asked in the same turn, shows it laid out through every level,
// whether or not the window repaints before its changes are laid out.
TEST(LayoutBeforeExposeTest, AWindowRepaintingAChangeDeepInItPaintsItLaidOut) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "laid out before the repaint" : "as Qt hands out the levels");
        QWidget window;
        if (watched) {
            layOutBeforeRepaint(window);
        }
        window.resize(420, 420);
        auto* column = new QVBoxLayout(&window);
        auto* outer = new QWidget(&window);
        auto* outerColumn = new QVBoxLayout(outer);
        auto* inner = new QWidget(outer);
        auto* innerColumn = new QVBoxLayout(inner);
        auto* deep = new QLabel(QStringLiteral("A line deep in the page"), inner);
        innerColumn->addWidget(deep);
        outerColumn->addWidget(inner);
        column->addWidget(outer);
        column->addStretch(1);
        PaintedPlaces painted(*inner);
        ASSERT_TRUE(shownAndPainted(window, painted));
        // The line grows and says something else in one turn.
        deep->setMinimumHeight(160);
        deep->setText(QStringLiteral("The same line, taller"));
        ASSERT_TRUE(test::waitUntil([&] { return inner->height() > 160; }, 10'000));
        ASSERT_TRUE(test::waitUntil([&] { return !painted.places.isEmpty(); }, 10'000));
        const QRect first = painted.places.first();
        if (watched) {
            EXPECT_EQ(first, inner->geometry());
        } else {
            // Qt's own order, which the watch is there to change: the first picture showed the
            // line's box as it was before.
            EXPECT_LT(first.height(), 160);
        }
    }
}

} // namespace
} // namespace vantora
