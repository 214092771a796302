/*
 * Checks the small painted widgets (bars, gauges, chips, the mark) and the flow layout that wraps
 * chips. Galleries put many states on one page, look for picture faults and save shots. The other
 * tests render a widget to an image and read single pixels, or ask for its sizes, geometry and
 * accessible interface. Animations are moved to a chosen time by hand, so no test waits for one to
 * play.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QAccessible>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "support/ui/PictureFaults.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/Chip.h"
#include "ui/domain/CoverageChange.h"
#include "ui/domain/FitGauge.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/HeadToHeadBar.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InlineBar.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SegmentedBar.h"
#include "ui/kit/VantoraMark.h"
#include "ui/domain/ChipLooks.h"

namespace vantora {
namespace {

using Role = WordChipKind::Role;

// The colour at a logical point of an image drawn at some ratio.
QColor pixelAt(const QImage& image, QPointF logical) {
    // Scales by the image's ratio and cuts off the fraction: logical (50, 4) at ratio 2 reads
    // device pixel (100, 8). The point must lie inside the image.
    const QPointF device = logical * image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(device.x()), static_cast<int>(device.y()));
}

TEST(BarsWidgetTest, GalleryOfBarsInEveryState) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    // The values include one below zero and one above 100, so the gauge is also drawn beyond both
    // ends of a percentage.
    for (const double value : {95.0, 59.5, 20.0, -10.0, 130.0}) {
        column->addWidget(new FitGauge(value, 70, false, &page));
    }
    column->addWidget(new FitGauge(64, 100, true, &page));
    column->addWidget(new HeadToHeadBar(3, 12, 120, &page));
    column->addWidget(new HeadToHeadBar(1, std::nullopt, 120, &page));
    column->addWidget(new HeadToHeadBar(std::nullopt, std::nullopt, 120, &page));
    column->addWidget(new InlineBar(40, 100, 120, Palette::accent(), &page));
    // A second number of zero is the case where a share worked out by plain division would have
    // nothing to divide by.
    column->addWidget(new InlineBar(5, 0, 120, Palette::accent(), &page));
    column->addWidget(new SegmentedBar({{3, Palette::success()}, {0, Palette::warning()},
                                        {1, Palette::danger()}},
                                       std::nullopt, 8, nullptr, &page));
    // The parts add up to 5 while the number passed beside them is 4, so the bar is drawn with
    // more parts than that number covers.
    column->addWidget(new SegmentedBar({{3, Palette::success()}, {2, Palette::teal()}}, 4, 8,
                                       nullptr, &page));
    page.resize(200, 220);
    // The faults are joined into one string and compared with an empty one, so a failure prints
    // the faults themselves.
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("bars"));
}

TEST(BarsWidgetTest, SegmentedBarLeavesOnlyTheTrackWhenNothingCounts) {
    // A zero and a negative count together: neither may take up width, so the middle of the bar
    // shows the bare track.
    SegmentedBar bar({{0, Palette::success()}, {-3, Palette::danger()}}, std::nullopt, 8);
    bar.resize(100, 8);
    const QImage image = test::renderWidget(bar, false, 2);
    EXPECT_EQ(pixelAt(image, {50, 4}), Palette::track().light());
}

TEST(BarsWidgetTest, SegmentedBarGrowsANewPartFromNothing) {
    SegmentedBar bar({{3, Palette::success()}, {1, Palette::danger()}}, std::nullopt, 8);
    bar.resize(100, 8);
    bar.show();
    bar.setSegments({{3, Palette::success()}, {1, Palette::danger()}, {2, Palette::teal()}},
                    std::nullopt);
    // The bar hands out its animation as const; the cast lets the test move its clock.
    auto* widths = const_cast<QVariantAnimation*>(bar.widthAnimation());
    ASSERT_EQ(widths->state(), QAbstractAnimation::Running);
    EXPECT_EQ(widths->duration(), Motion::forStateChange(false).durationMs());
    // At the start the new part has no width: the bar's end still shows the old last part.
    widths->setCurrentTime(0);
    // x = 92 lies in the last part both before and after. With counts 3 and 1 the red part covers
    // about 75 to 100; with 3, 1 and 2 the teal one covers about 67 to 100.
    EXPECT_EQ(pixelAt(test::renderWidget(bar, false, 2), {92, 4}), Palette::danger().light());
    widths->setCurrentTime(widths->duration());
    EXPECT_EQ(pixelAt(test::renderWidget(bar, false, 2), {92, 4}), Palette::teal().light());
}

TEST(BarsWidgetTest, BarsBesideTheirValuesSayNothing) {
    HeadToHeadBar ranks(3, 12, 120);
    InlineBar share(40, 100, 120, Palette::accent());
    SegmentedBar parts({{3, Palette::success()}}, std::nullopt, 8);
    // The list type is spelled out because the three pointers have different types and would not
    // deduce to one.
    for (QWidget* bar : std::initializer_list<QWidget*>{&ranks, &share, &parts}) {
        // Qt reports a hidden widget as invisible anyway, so the bar must be shown for the state
        // below to mean something.
        bar->show();
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::NoRole) << bar->metaObject()->className();
        EXPECT_TRUE(spoken->state().invisible) << bar->metaObject()->className();
    }
}

TEST(ChipWidgetTest, ChipsKeepTheirIdealSizeAndSayTheirMeaning) {
    Chip shortChip(ChipLooks::word(QStringLiteral("tide"), WordChipKind::of(Role::gap)));
    Chip longChip(ChipLooks::word(QStringLiteral("tide charts and currents for sailors"),
                                 WordChipKind::of(Role::gap)));
    EXPECT_GT(longChip.sizeHint().width(), shortChip.sizeHint().width() * 3);
    // A minimum equal to the hint keeps a layout from squeezing a chip and cutting its word.
    EXPECT_EQ(longChip.minimumSizeHint(), longChip.sizeHint());
    EXPECT_EQ(longChip.toolTip(), "In searches judged for you, but not in your listing");
    EXPECT_EQ(longChip.look().weight, QFont::DemiBold);
    Chip counted(ChipLooks::word(QStringLiteral("tide"), WordChipKind::of(Role::neutral), 3));
    Chip bare(ChipLooks::word(QStringLiteral("tide"), WordChipKind::of(Role::neutral)));
    // The count takes room beside the word, and the accessible name carries it too.
    EXPECT_GT(counted.sizeHint().width(), bare.sizeHint().width());
    EXPECT_EQ(counted.accessibleName(), "tide, 3");
    EXPECT_TRUE(counted.toolTip().isEmpty());
    // Only kept words have a border.
    for (const Role role : {Role::coverage, Role::neutral, Role::search, Role::gap, Role::shared,
                            Role::add, Role::drop, Role::keep, Role::wasted}) {
        // Comparing with the role test checks both directions: keep must have a border and the
        // other roles must not.
        EXPECT_EQ(ChipLooks::word(QStringLiteral("w"), WordChipKind::of(role)).bordered,
                  role == Role::keep);
    }
    EXPECT_EQ(ChipLooks::coverage(Coverage::partly).fill, hueWash(Hue::warning));
    EXPECT_TRUE(ChipLooks::kindBadge(KindBadgeKind::you).toolTip.isEmpty());
}

TEST(ChipWidgetTest, GalleryOfChipsInAFlow) {
    QWidget page;
    auto* flow = new FlowLayout(6, 6, &page);
    for (const Coverage c : {Coverage::title, Coverage::subtitle, Coverage::keywordField,
                             Coverage::partly, Coverage::none}) {
        flow->addWidget(new Chip(ChipLooks::word(QStringLiteral("tide"), WordChipKind::ofCoverage(c)),
                                 &page));
        flow->addWidget(new Chip(ChipLooks::coverage(c), &page));
    }
    for (const Role role : {Role::neutral, Role::search, Role::gap, Role::shared, Role::add,
                            Role::drop, Role::keep, Role::wasted}) {
        flow->addWidget(new Chip(ChipLooks::word(QStringLiteral("charts"), WordChipKind::of(role), 3),
                                 &page));
    }
    for (const KindBadgeKind k : {KindBadgeKind::yourKind, KindBadgeKind::you,
                                  KindBadgeKind::thisNiche}) {
        flow->addWidget(new Chip(ChipLooks::kindBadge(k), &page));
    }
    flow->addWidget(new CoverageChange(Coverage::none, Coverage::title, &page));
    flow->addWidget(new CoverageChange(Coverage::partly, Coverage::none, &page));
    // The height is asked for the very width the page gets, so the wrapped lines have the room
    // they need.
    page.resize(360, flow->heightForWidth(360));
    EXPECT_GT(page.height(), 60);
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("chips"));
}

TEST(FlowLayoutWidgetTest, HiddenWidgetTakesNeitherRoomNorGap) {
    QWidget page;
    auto* flow = new FlowLayout(8, 6, &page);
    QList<QWidget*> boxes;
    for (int i = 0; i < 3; ++i) {
        auto* box = new QWidget(&page);
        // The heights are 20, 30 and 40, so the height of a line tells which boxes it counts.
        box->setFixedSize(40, 20 + 10 * i);
        flow->addWidget(box);
        boxes.append(box);
    }
    // 136 is three boxes of 40 and two gaps of 8, just enough for one line; the third box starts
    // at 2 * (40 + 8) = 96.
    page.resize(136, flow->heightForWidth(136));
    page.show();
    EXPECT_EQ(boxes[2]->geometry(), QRect(96, 0, 40, 40));
    // The middle one hidden, the last moves up beside the first, one gap apart, and the line
    // is only as tall as what it shows.
    boxes[1]->hide();
    // Two boxes and one gap: 40 + 8 + 40 = 88. A gap kept for the hidden box would give 96.
    EXPECT_EQ(flow->sizeHint(), QSize(88, 40));
    EXPECT_EQ(flow->heightForWidth(88), 40);
    // Hiding only posts a layout request, and no events are processed here, so the layout is run
    // by hand.
    flow->setGeometry(QRect(0, 0, 88, 40));
    EXPECT_EQ(boxes[2]->geometry(), QRect(48, 0, 40, 40));
    boxes[2]->hide();
    // With one box left there is no gap, and the height falls to that box's own 20.
    EXPECT_EQ(flow->sizeHint(), QSize(40, 20));
}

TEST(MarkWidgetTest, MarkIsAsBigAsAskedAndSilent) {
    VantoraMark mark(36, Palette::accent());
    EXPECT_EQ(mark.size(), QSize(36, 36));
    EXPECT_TRUE(mark.accessibleName().isEmpty());
    // Assistive technology passes over the whole mark: no role, no text, nothing shown.
    mark.show();
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&mark);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::NoRole);
    EXPECT_TRUE(spoken->state().invisible);
    EXPECT_TRUE(spoken->text(QAccessible::Name).isEmpty());
    QWidget page;
    auto* row = new QHBoxLayout(&page);
    // Three sizes share a row, so faults that show only when the mark is small or large are looked
    // for as well.
    for (const double size : {16.0, 36.0, 64.0}) {
        row->addWidget(new VantoraMark(size, Palette::accent(), &page));
    }
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("mark"));
}

// In dark the mark stands on a soft white glow that fades out by the edge of its square; in
// light nothing is drawn behind it.
TEST(MarkWidgetTest, MarkGlowsOnlyInDark) {
    QWidget page;
    auto* row = new QHBoxLayout(&page);
    row->setContentsMargins(20, 20, 20, 20);
    auto* mark = new VantoraMark(100, Palette::accent(), &page);
    row->addWidget(mark);
    // 140 is the mark's 100 and a margin of 20 on each side, which leaves plain page around its
    // square.
    page.resize(140, 140);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QImage picture = test::renderWidget(page, dark, 1);
        const QPoint origin = mark->mapTo(&page, QPoint(0, 0));
        // Above the left of the apex, clear of the glyph; and outside the square.
        const QColor nearCentre = pixelAt(picture, origin + QPointF(30, 28));
        // This point is in the margin and gives the page's own colour, while the other falls at
        // (50, 48) on the page, inside the square.
        const QColor outside = pixelAt(picture, QPointF(4, 4));
        if (dark) {
            // Dark asks for a clear step in lightness, so a faint rounding difference does not
            // pass for a glow; light asks for the very same colour.
            EXPECT_GT(nearCentre.lightness(), outside.lightness() + 10);
        } else {
            EXPECT_EQ(nearCentre, outside);
        }
    }
}

} // namespace
} // namespace vantora
