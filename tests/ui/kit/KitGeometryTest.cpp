/*
 * Pins down the arithmetic behind the kit's gauges, bars, wrapping rows, logo, loading
 * placeholders and inspector toggle, by passing plain numbers in and comparing the returned sizes,
 * points and texts. No widget is created or painted, so a failure points at a formula and not at a
 * style or platform. Mostly each test walks a table of inputs and expected results, then checks a
 * few single values. The tests share nothing but the two constants for non-finite input and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/kit/BarGeometry.h"
#include "ui/kit/FlowGeometry.h"
#include "ui/kit/InspectorToggleLayout.h"
#include "ui/kit/SkeletonGeometry.h"
#include "ui/kit/VantoraGlyph.h"

namespace vantora {
namespace {

// Ordered comparisons with NaN are false, so a plain minimum or maximum may let it through; the
// tables feed it in to fix the result.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(BarGeometryTest, FitGaugeBandsFillsAndNamesItsScore) {
    const struct {
        double value;
        // Chosen from the unrounded value: 59.5 is still a warning and 39.99 still danger, though
        // their tooltips read 60 and 40.
        Hue band;
        // Finite values are held between 6 and the whole track: 59.5 gives 0.595 × 70 = 41.65, -10
        // gives 6 and 130 gives 70. NaN and infinity give 0, below that minimum.
        double fill; // of a 70-wide track
        // Rounded but not clamped, so -10 and 130 appear as they are. 1e300 is finite yet gets the
        // dash too.
        const char* toolTip;
    } cases[] = {
        {59.5, Hue::warning, 41.65, "Fit 60 of 100"},
        {40, Hue::warning, 28, "Fit 40 of 100"},
        {60, Hue::success, 42, "Fit 60 of 100"},
        {39.99, Hue::danger, 27.993, "Fit 40 of 100"},
        {-10, Hue::danger, 6, "Fit -10 of 100"},
        {-0.5, Hue::danger, 6, "Fit -1 of 100"},
        {130, Hue::success, 70, "Fit 130 of 100"},
        {nan, Hue::danger, 0, "Fit – of 100"},
        {inf, Hue::success, 0, "Fit – of 100"},
        {1e300, Hue::success, 70, "Fit – of 100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarGeometry::fitBand(c.value), c.band) << c.value;
        EXPECT_NEAR(BarGeometry::fitFillWidth(c.value, 70), c.fill, 1e-9) << c.value;
        EXPECT_EQ(BarGeometry::fitToolTip(c.value), QString::fromUtf8(c.toolTip)) << c.value;
    }
}

// Of the 100 pixels, 98 are shared in proportion to strength. A missing rank counts as 0.04, so
// rank 1 against none gives 98 / 1.04. Ranks 250 and 185 both sit at the 0.08 floor and split
// evenly.
TEST(BarGeometryTest, HeadToHeadSharesTheWidthByRankStrength) {
    const struct {
        std::optional<int> them;
        std::optional<int> you;
        double theirs;
        double yours;
    } cases[] = {
        {std::nullopt, std::nullopt, 49, 49},
        {1, std::nullopt, 98 / 1.04, 98 * 0.04 / 1.04},
        {250, 185, 49, 49},
        {1, 101, 98 / 1.5, 98 * 0.5 / 1.5},
    };
    for (const auto& c : cases) {
        const auto [theirs, yours] = BarGeometry::headToHeadWidths(c.them, c.you, 100);
        EXPECT_NEAR(theirs, c.theirs, 1e-9);
        EXPECT_NEAR(yours, c.yours, 1e-9);
    }
    // The user's capsule keeps its 3-pixel minimum however small its share.
    EXPECT_DOUBLE_EQ(BarGeometry::headToHeadWidths(1, std::nullopt, 40).second, 3);
    // Strength drops by 1/200 a rank: rank 101 gives 1 - 100/200 = 0.5, and rank 185 is the first
    // to reach the floor, 1 - 184/200 = 0.08.
    EXPECT_DOUBLE_EQ(BarGeometry::headToHeadStrength(1), 1.0);
    EXPECT_DOUBLE_EQ(BarGeometry::headToHeadStrength(101), 0.5);
    EXPECT_DOUBLE_EQ(BarGeometry::headToHeadStrength(184), std::max(0.08, 1 - 183 / 200.0));
    EXPECT_DOUBLE_EQ(BarGeometry::headToHeadStrength(185), 0.08);
}

// The width is value / max of 60, kept between 3 and 60. A zero or infinite maximum and a NaN
// value fall back to 3, unlike the fit gauge, whose fill is 0 for NaN.
TEST(BarGeometryTest, InlineBarFillsFromTheTrailingEdge) {
    const struct {
        double value;
        double max;
        double width;
    } cases[] = {{5, 0, 3}, {200, 100, 60}, {25, 100, 15}, {-5, 100, 3}, {nan, 10, 3},
                 {5, inf, 3}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(BarGeometry::inlineBarWidth(c.value, c.max, 60), c.width)
            << c.value << " of " << c.max;
    }
}

TEST(BarGeometryTest, SegmentedBarDrawsOnlyPositiveSegments) {
    using Widths = QList<double>;
    EXPECT_EQ(BarGeometry::segmentedBarWidths({0, 0}, std::nullopt, 100), Widths{});
    // The zero segment takes neither a width nor a gap. Two remain with one 2-pixel gap, leaving
    // 100 to split 3 to 1.
    EXPECT_EQ(BarGeometry::segmentedBarWidths({0, 3, 1}, std::nullopt, 102), (Widths{75, 25}));
    // A total below the sum lets the segments run past the end, where the capsule clips them.
    EXPECT_EQ(BarGeometry::segmentedBarWidths({3, 1}, 2, 102), (Widths{150, 50}));
    // The negative segment is left out of the sum as well, which is 1001. The share of 1 is about
    // 0.1 and is raised to 2, while the large segment keeps its full share and gives nothing up
    // for it.
    const Widths negative = BarGeometry::segmentedBarWidths({-4, 1, 1000}, std::nullopt, 102);
    ASSERT_EQ(negative.size(), 2);
    EXPECT_DOUBLE_EQ(negative[0], 2);
    EXPECT_DOUBLE_EQ(negative[1], 100 * 1000 / 1001.0);
    // A total of 0 is treated like no total, so the lone segment fills the bar.
    EXPECT_EQ(BarGeometry::segmentedBarWidths({1}, 0, 10), (Widths{10}));
}

TEST(FlowGeometryTest, BreaksLinesWhereTheNextItemWouldNotFit) {
    const QList<QSizeF> three{{40, 20}, {40, 30}, {40, 10}};
    // On one line the items need 40 + 8 + 40 + 8 + 40 = 136. At 135 the third wraps, giving 88
    // wide and 30 + 6 + 10 high. Below an item's own width each gets a line, and the reported
    // width is the limit, not the item's 40.
    const struct {
        std::optional<double> width;
        QSizeF size;
    } cases[] = {
        {136, {136, 30}},
        {135, {88, 36 + 10}},
        {std::nullopt, {136, 30}},
        {0, {0, 20 + 6 + 30 + 6 + 10}},
        {30, {30, 20 + 6 + 30 + 6 + 10}},
    };
    for (const auto& c : cases) {
        // In a failure message -1 stands for no width limit.
        EXPECT_EQ(FlowGeometry::size(three, 8, 6, c.width), c.size)
            << (c.width ? *c.width : -1);
    }
    EXPECT_EQ(FlowGeometry::size({}, 8, 6, 100), QSizeF(0, 0));
    EXPECT_EQ(FlowGeometry::size({{20, 20}, {20, 30}}, 8, 6, 20), QSizeF(20, 56));
}

TEST(FlowGeometryTest, PlacesLinesFlushAtTheLeadingEdge) {
    const QList<QSizeF> three{{40, 20}, {40, 30}, {40, 10}};
    // The second item starts at 10 + 40 + 8 = 58. The third wraps below the tallest item of the
    // first line, at 5 + 30 + 6 = 41.
    EXPECT_EQ(FlowGeometry::positions(three, 8, 6, {10, 5, 135, 100}),
              (QList<QPointF>{{10, 5}, {58, 5}, {10, 41}}));
    EXPECT_EQ(FlowGeometry::positions(three, 8, 6, {0, 0, 136, 100}),
              (QList<QPointF>{{0, 0}, {48, 0}, {96, 0}}));
    // A first item wider than the bounds stays where it is and overflows.
    EXPECT_EQ(FlowGeometry::positions({{200, 10}, {10, 10}}, 8, 6, {0, 0, 100, 50}),
              (QList<QPointF>{{0, 0}, {0, 16}}));
}

TEST(VantoraGlyphTest, DrawsTheLogoOnItsGridCentredInTheShorterSide) {
    const QPainterPath square = VantoraGlyph::path({0, 0, 64, 64});
    // Three straight strokes from the apex, then the arc as one cubic (two control points).
    ASSERT_EQ(square.elementCount(), 10);
    // Elements 7 and 8 are the arc's control points; they are checked through the curve's
    // midpoint, (P0 + 3·P1 + 3·P2 + P3) / 8.
    const struct {
        int element;
        QPointF point;
    } points[] = {{0, {32, 12}}, {1, {11, 44}}, {2, {32, 12}}, {3, {53, 44}},
                  {4, {32, 12}}, {5, {32, 53}}, {6, {9, 44}},  {9, {55, 44}}};
    for (const auto& p : points) {
        EXPECT_EQ(QPointF(square.elementAt(p.element)), p.point) << p.element;
    }
    // The arc's middle is where the centre line ends.
    const QPointF middle = (QPointF(square.elementAt(6)) + 3 * QPointF(square.elementAt(7)) +
                            3 * QPointF(square.elementAt(8)) + QPointF(square.elementAt(9))) /
                           8;
    EXPECT_NEAR(middle.x(), 32, 1e-9);
    EXPECT_NEAR(middle.y(), 53, 1e-9);
    // The shorter side still sets the scale at 1, and the spare 64 pixels of width shift each x by
    // 32: 32 becomes 64 and 55 becomes 87.
    const QPainterPath wide = VantoraGlyph::path({0, 0, 128, 64});
    EXPECT_EQ(QPointF(wide.elementAt(0)), QPointF(64, 12));
    EXPECT_EQ(QPointF(wide.elementAt(9)), QPointF(87, 44));
    EXPECT_NEAR(VantoraGlyph::strokeWidth(36), 2.88, 1e-12);
    EXPECT_NEAR(VantoraGlyph::dotDiameter(36), 6.12, 1e-12);
    EXPECT_NEAR(VantoraGlyph::dotLift(36), 11.16, 1e-12);
}

TEST(SkeletonGeometryTest, ChartBarsFollowTheSineProfile) {
    // These are 25 + 60·|sin(0.7·i)| rounded to two decimals, hence the tolerance just above
    // 0.005. For i = 1 that is 25 + 60 × 0.644 = 63.65.
    const double heights[] = {25, 63.65, 84.13, 76.79, 45.10, 46.05, 77.29, 83.95};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(SkeletonGeometry::chartBarHeight(i, 100), heights[i], 0.006) << i;
    }
    // The band is over a block while its leading edge lies between −0.6 W and W.
    EXPECT_DOUBLE_EQ(SkeletonGeometry::bandOffset(-0.375, 100), -60);
    // The two phases lie exactly 1 apart, so one full cycle carries the band across the 160 pixels
    // from -60 to 100.
    EXPECT_DOUBLE_EQ(SkeletonGeometry::bandOffset(0.625, 100), 100);
    EXPECT_DOUBLE_EQ(SkeletonGeometry::bandWidth(100), 60);
}

TEST(InspectorToggleLayoutTest, FollowsTheInspectorsWidth) {
    const struct {
        double inspector;
        // In order, the values are the width up to 8, what exceeds 60, and the sum of both plus
        // 44: 300 gives 8, 240 and 292. Negative and NaN widths count as 0.
        InspectorToggleLayout layout;
    } cases[] = {
        {0, {0, 0, 44}},    {300, {8, 240, 292}}, {5, {5, 0, 49}},
        {30, {8, 0, 52}},   {60, {8, 0, 52}},     {61, {8, 1, 53}},
        {-20, {0, 0, 44}},  {nan, {0, 0, 44}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InspectorToggleLayout::forInspectorWidth(c.inspector), c.layout) << c.inspector;
    }
    EXPECT_FALSE(InspectorToggleLayout::fits(929));
    EXPECT_TRUE(InspectorToggleLayout::fits(930));
    EXPECT_EQ(InspectorToggleLayout::toolTip(true, true), "Hide the inspector (Ctrl+Alt+I)");
    EXPECT_EQ(InspectorToggleLayout::toolTip(false, true), "Show the inspector (Ctrl+Alt+I)");
    // Without room for the inspector the tooltip gives the reason instead of the action, even when
    // the first argument is true.
    EXPECT_EQ(InspectorToggleLayout::toolTip(true, false),
              "Make the window wider to show the inspector");
    EXPECT_EQ(InspectorToggleLayout::title(true), "Hide Inspector");
    EXPECT_EQ(InspectorToggleLayout::title(false), "Show Inspector");
}

} // namespace
} // namespace vantora
