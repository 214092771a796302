#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/WaitUntil.h"
#include "support/ui/ScrolledPage.h"
#include "ui/kit/BufferWarmup.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/LayoutBeforeExpose.h"

namespace vantora {
namespace {

// Levels of nested widgets, each with its own layout, as a sheet's cards and their rows are.
constexpr int nestedLevels = 6;

// A sheet's shape: a page scrolled in the window, levels of nested layouts on it, and at the
// bottom a line of chips that wrap to the page's width, whose height Qt learns only once the
// levels above have their widths.
struct NestedWindow {
    QWidget window;
    QWidget* innermost = nullptr;

    NestedWindow() {
        window.resize(480, 360);
        QWidget* level = test::scrolledPage(window);
        for (int depth = 0; depth < nestedLevels; ++depth) {
            auto* column = new QVBoxLayout(level);
            column->setContentsMargins(6, 6, 6, 6);
            auto* line = new QLabel(QStringLiteral("A line of the level that wraps as its "
                                                   "width allows, %1")
                                        .arg(depth),
                                    level);
            line->setWordWrap(true);
            column->addWidget(line);
            auto* inner = new QWidget(level);
            column->addWidget(inner);
            column->addStretch(1);
            level = inner;
        }
        auto* chips = new FlowLayout(6, 6, level);
        for (int chip = 0; chip < 24; ++chip) {
            chips->addWidget(new QLabel(QStringLiteral("word %1").arg(chip), level));
        }
        innermost = level;
    }
};

// A window shown through the warm-up is laid out whole in the turn that shows it: no layout
// is left for the turns after, which would lay it out and paint it again.
TEST(BufferWarmupTest, AWindowIsLaidOutWholeInTheTurnItIsShown) {
    NestedWindow nested;
    bool shown = false;
    BufferWarmup::thenShow(&nested.window, [&] {
        nested.window.show();
        shown = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return shown; }, 10'000));
    EXPECT_EQ(layOutWaitingRequests(), 0);
    EXPECT_GT(nested.innermost->height(), 40);
}

} // namespace
} // namespace vantora
