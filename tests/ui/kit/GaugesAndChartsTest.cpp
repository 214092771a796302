/*
 * Checks the star histogram and the trend chart, first through the plain functions that work out
 * rows, scales, ticks and places, then through the widgets. A chart is built from its options and
 * driven by setting a hovered date: that picks the nearest point, which feeds the figure, the date
 * line and the tooltip, and clearing it brings the summary back. Whether the widget is shown
 * matters, because changes off screen are immediate while those on screen animate. Animations are
 * moved by setting their current time, so the tests don't wait for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QAccessible>
#include <QTest>
#include <QTimeZone>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "support/ui/ContrastRatio.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RollingFigure.h"
#include "ui/kit/StarDistribution.h"
#include "ui/kit/TrendChart.h"

namespace vantora {
namespace {

using namespace TrendChartMath;

// Dates are built in UTC so that the expected days hold in whatever zone the tests run.
QDateTime utc(int year, int month, int day, int hour = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

TEST(GaugesAndChartsTest, StarRowsShareTheTotal) {
    struct Case {
        QList<qint64> counts;
        QList<const char*> figures;
        qint64 total;
    };
    // The total is at least 1, so a share can be worked out with no reviews at all. Every count
    // goes into it but at most five rows are made: {1, 0, 0, 0, 0, 1} totals 2, and its first row
    // reads 50%. A negative count is taken as 0, so {-5, 5, 0, 0, 0} totals 5 and the second row
    // has 100%.
    const Case cases[] = {
        {{}, {}, 1},
        {{0, 0, 0, 0, 0}, {"0%", "0%", "0%", "0%", "0%"}, 1},
        {{1, 0, 0, 0, 0}, {"100%", "0%", "0%", "0%", "0%"}, 1},
        {{1, 1, 1}, {"33%", "33%", "33%"}, 3},
        {{1, 0, 0, 0, 0, 1}, {"50%", "0%", "0%", "0%", "0%"}, 2},
        {{-5, 5, 0, 0, 0}, {"0%", "100%", "0%", "0%", "0%"}, 5},
    };
    for (const Case& c : cases) {
        // With the last argument false the rows are a plain histogram: the figure is the
        // percentage alone and there is no help text.
        const QList<StarRow> rows = starRows(c.counts, {}, false);
        ASSERT_EQ(rows.size(), c.figures.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Counts run from five stars down, so index 0 is 5 stars and index 4 is 1 star.
            EXPECT_EQ(rows[i].stars, 5 - i);
            EXPECT_EQ(rows[i].figure, QString::fromLatin1(c.figures[i]));
            EXPECT_TRUE(rows[i].help.isEmpty());
        }
        EXPECT_EQ(starTotal(c.counts), c.total);
    }
    // Two counts at the largest value would overflow a plain sum; the total stays at that largest
    // value instead.
    const qint64 most = std::numeric_limits<qint64>::max();
    EXPECT_EQ(starTotal({most, most}), most);
    // One review in 10,000 would fill 0.02 of 200 pixels, so a row that has reviews gets at least
    // 6. A row with none stays empty, which keeps the two apart.
    EXPECT_DOUBLE_EQ(starFillWidth(1, 10000, 200), 6);
    EXPECT_DOUBLE_EQ(starFillWidth(0, 10, 200), 0);
    EXPECT_DOUBLE_EQ(starFillWidth(5, 10, 200), 100);
}

// A row is read by its rating and count, each in the singular when it is one.
TEST(GaugesAndChartsTest, StarRowsAreReadInTheRightNumber) {
    const QList<StarRow> rows = starRows({2, 1, 0, 1, 3}, {}, true);
    const QStringList spoken{"5 stars, 2 reviews", "4 stars, 1 review", "3 stars, 0 reviews",
                             "2 stars, 1 review", "1 star, 3 reviews"};
    ASSERT_EQ(rows.size(), spoken.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].spoken, spoken[i]);
    }
}

// The keyboard's row keeps its ring at full strength on a row faded because another rating is
// picked: at least 3:1 against the ground in both schemes. A click makes the clicked row the
// keyboard's.
TEST(GaugesAndChartsTest, TheCurrentStarRowIsClickedAndRingedClearly) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QWidget window;
        window.setPalette(dark ? test::darkPalette() : test::lightPalette());
        window.setAutoFillBackground(true);
        // One star is picked, so the other four rows are faded. The window owns the histogram and
        // deletes it at the end of each pass.
        auto* stars = new StarDistribution({10, 12, 0, 0, 3}, {1}, true, &window);
        stars->setGeometry(0, 0, 260, stars->sizeHint().height() + 10);
        window.resize(280, stars->height() + 10);
        window.show();
        window.activateWindow();
        // Keyboard focus is only given in an active window, so the checks on focus and on the ring
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        stars->setFocus();
        ASSERT_TRUE(stars->hasFocus());
        // The keyboard starts on the first row, not on the picked one.
        EXPECT_EQ(stars->currentStars(), 5);
        // The third row down, 3 stars, faded since 1 star is picked: its band's first line.
        int top = 0;
        // Goes down a pixel at a time until the row index becomes 2, which finds the band's top
        // without repeating the widget's layout sums. If no such row is met, top reaches the
        // height and the assertion after the loop stops the test.
        while (top < stars->height() && stars->rowAt(QPoint(130, top)) != 2) {
            ++top;
        }
        ASSERT_LT(top, stars->height());
        QTest::mouseClick(stars, Qt::LeftButton, {}, QPoint(130, top + 4));
        EXPECT_EQ(stars->currentStars(), 3);
        // The histogram stands at the window's corner, on the window's ground.
        const QImage picture = window.grab().toImage();
        // The window is 10 pixels taller than the histogram, so a point 2 pixels above its bottom
        // edge shows bare ground.
        const QColor ground = picture.pixelColor(130, window.height() - 2);
        // The ring's top edge, two pixels inside the row's band, in the middle of the row.
        const QColor ring = picture.pixelColor(130, top);
        EXPECT_GE(test::contrastRatio(ring, ground), 3.0)
            << ring.name().toStdString() << " on " << ground.name().toStdString();
    }
}

// Assistive technology hears a filter's rows as buttons, the picked one selected, each pressed
// as a click on it would be; a plain histogram's rows are only read.
TEST(GaugesAndChartsTest, StarRowsAreElementsAssistiveTechnologyCanPress) {
    StarDistribution stars({10, 12, 0, 0, 3}, {4}, true);
    stars.resize(260, stars.sizeHint().height());
    stars.show();
    // Collects each rating the histogram reports, so that a press can be seen to send one signal
    // with the right rating.
    QList<int> toggled;
    QObject::connect(&stars, &StarDistribution::starsToggled,
                     [&toggled](int rating) { toggled.append(rating); });
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&stars);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), "Star ratings");
    ASSERT_EQ(list->childCount(), 5);
    const QStringList spoken{"5 stars, 10 reviews", "4 stars, 12 reviews", "3 stars, 0 reviews",
                             "2 stars, 0 reviews", "1 star, 3 reviews"};
    for (int index = 0; index < 5; ++index) {
        QAccessibleInterface* row = list->child(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(QAccessible::Name), spoken[index]);
        EXPECT_EQ(row->role(), QAccessible::Button);
        // Only index 1 is selected, as the picked rating is 4 stars.
        EXPECT_EQ(row->state().selected, index == 1) << index;
        EXPECT_EQ(list->indexOfChild(row), index);
        EXPECT_EQ(row->parent(), list);
        // The element's rectangle is in screen coordinates, so the row's own is mapped before
        // comparing. Looking up the child at that centre must lead back to the same element.
        EXPECT_EQ(row->rect().center(), stars.mapToGlobal(stars.rowRect(index).center()));
        EXPECT_EQ(list->childAt(row->rect().center().x(), row->rect().center().y()), row);
    }
    EXPECT_EQ(list->child(1)->text(QAccessible::Description), "Show every star rating again");
    // Child 4 is the 1 star row, so pressing it reports 1 and also moves the keyboard's row there,
    // as a click would.
    QAccessibleActionInterface* press = list->child(4)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggled, QList<int>{1});
    EXPECT_EQ(stars.currentStars(), 1);

    // The same counts without filtering: the rows are static text with no action and no focus, so
    // nothing offers a press that would have no effect.
    StarDistribution plain({10, 12, 0, 0, 3}, {}, false);
    plain.show();
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&plain);
    ASSERT_EQ(shown->childCount(), 5);
    EXPECT_EQ(shown->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(shown->child(0)->actionInterface(), nullptr);
    EXPECT_FALSE(shown->child(0)->state().focusable);
}

TEST(GaugesAndChartsTest, SelectedStarsHighlightAndToggle) {
    // The counts add up to 25, so the 4 star row reads 12 / 25 = 48%, followed by its count
    // because the rows are a filter. The picked row offers to undo the filter and the others to
    // apply theirs.
    const QList<StarRow> rows = starRows({10, 12, 0, 0, 3}, {4}, true);
    EXPECT_EQ(rows[1].help, QStringLiteral("Show every star rating again"));
    EXPECT_EQ(rows[0].help, QStringLiteral("Show only 5★ reviews"));
    EXPECT_DOUBLE_EQ(rows[0].opacity, 0.45);
    EXPECT_DOUBLE_EQ(rows[1].opacity, 1);
    EXPECT_EQ(rows[1].figure, QStringLiteral("48% · 12"));
    EXPECT_EQ(rows[1].spoken, QStringLiteral("4 stars, 12 reviews"));
    EXPECT_EQ(rows[1].rating, QStringLiteral("4 ★"));

    StarDistribution stars({10, 12, 0, 0, 3}, {4}, true);
    stars.resize(260, stars.sizeHint().height());
    // A fifth of the height is about where the second row starts; 4 pixels more lands inside it.
    const std::optional<int> second = stars.rowAt(QPoint(10, stars.sizeHint().height() / 5 + 4));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, 1);
    test::saveShots(stars, QStringLiteral("star-distribution"));
}

TEST(GaugesAndChartsTest, ChartScalesAndNearestPoint) {
    const QList<TrendPoint> points{{utc(2026, 3, 1), 100}, {utc(2026, 3, 2), 40},
                                   {utc(2026, 3, 4), 0}};
    // The ceiling leaves 8% above the highest value: 100 gives 108. With no points, or none that
    // is finite and above zero, it is 1, so the scale has a height to divide by.
    EXPECT_DOUBLE_EQ(valueCeiling(points), 108);
    EXPECT_DOUBLE_EQ(valueCeiling({}), 1);
    EXPECT_DOUBLE_EQ(valueCeiling({{utc(2026, 3, 1), -5}, {utc(2026, 3, 2), 0}}), 1);
    EXPECT_DOUBLE_EQ(valueCeiling({{utc(2026, 3, 1), NAN}, {utc(2026, 3, 2), INFINITY}}), 1);
    // Six pixels below zero, turned into chart values: 160 less 24 leaves 136 pixels for 108, so
    // the floor is about -4.76. At a height of 20 nothing would be left, and the result of -6 fits
    // a plot counted as 1 pixel high.
    EXPECT_DOUBLE_EQ(barFloor(108, 160), -6 * 108 / 136.0);
    EXPECT_DOUBLE_EQ(barFloor(1, 20), -6);
    // A day of zero still gets a sliver of a bar, 1.2% of the ceiling, here 1.296.
    EXPECT_DOUBLE_EQ(barTop(0, 108), 0.012 * 108);

    struct Case {
        std::optional<QDateTime> hovered;
        std::optional<qsizetype> nearest;
    };
    // A tie goes to the earlier point: noon on March 1 gives index 0 and an hour later gives 1.
    // March 3 has no point and lies midway between the 2nd and the 4th, so it gives 1 as well. A
    // date past the end takes the last point.
    for (const Case& c : {Case{std::nullopt, std::nullopt}, Case{utc(2026, 3, 1, 11), 0},
                          Case{utc(2026, 3, 1, 12), 0}, Case{utc(2026, 3, 1, 13), 1},
                          Case{utc(2026, 3, 3), 1}, Case{utc(2026, 4, 1), 2}}) {
        EXPECT_EQ(nearestPoint(points, c.hovered), c.nearest);
    }
    EXPECT_EQ(nearestPoint({}, utc(2026, 3, 1)), std::nullopt);

    // Out of order input is put in date order, equal dates keep their order.
    const QList<TrendPoint> sorted = sortedByDate(
        {{utc(2026, 3, 3), 1}, {utc(2026, 3, 1), 2}, {utc(2026, 3, 3), 3}});
    EXPECT_EQ(sorted[0].value, 2);
    EXPECT_EQ(sorted[1].value, 1);
    EXPECT_EQ(sorted[2].value, 3);
}

TEST(GaugesAndChartsTest, ChartDomainsAndLabelsAreUtcDays) {
    const QDateTime now = utc(2026, 3, 10, 15);
    struct Case {
        QList<TrendPoint> points;
        TrendStyle style;
        QDateTime first, last;
    };
    // Bars cover whole days, from the midnight that starts the first to the midnight after the
    // last: 23:00 on March 2 to 01:00 on March 5 becomes March 2 to 6. Steps keep the exact
    // moments, and a single one is widened by a day so the axis has a length. With no points the
    // domain starts from now, which is passed in so that the result doesn't hang on the clock.
    const Case cases[] = {
        {{}, TrendStyle::bars, utc(2026, 3, 10), utc(2026, 3, 11)},
        {{}, TrendStyle::steps, now, now.addSecs(86400)},
        {{{utc(2026, 3, 2, 5), 1}}, TrendStyle::steps, utc(2026, 3, 2, 5), utc(2026, 3, 3, 5)},
        {{{utc(2026, 3, 2, 23), 1}, {utc(2026, 3, 5, 1), 2}}, TrendStyle::bars, utc(2026, 3, 2),
         utc(2026, 3, 6)},
    };
    for (const Case& c : cases) {
        const auto [first, last] = dateDomain(c.points, c.style, false, now);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    // A moment late on a UTC day is labelled and barred on that day, whatever the local zone.
    const QDateTime late = utc(2026, 3, 2, 23);
    EXPECT_EQ(dateLabel(late, false), QStringLiteral("Mar 2"));
    EXPECT_EQ(dateLabel(late, true), QStringLiteral("Week of Mar 2"));
    EXPECT_EQ(unitStart(late, false), utc(2026, 3, 2));

    // A span of 100 days is still labelled by day; one day more switches to months alone.
    const QDateTime start = utc(2026, 1, 1);
    EXPECT_EQ(axisDateFormat({{start, 1}, {start.addDays(100), 1}}, now), QStringLiteral("MMM d"));
    EXPECT_EQ(axisDateFormat({{start, 1}, {start.addDays(101), 1}}, now), QStringLiteral("MMM"));
}

TEST(GaugesAndChartsTest, ChartTextsTicksAndTooltipPlacement) {
    struct Format {
        double value;
        const char* text;
    };
    // Halves round away from zero, so -2.5 becomes -3. NaN and 1e19, which is beyond a 64-bit
    // integer, show a dash instead of a made-up number.
    for (const Format& c : {Format{1234.5, "1,235"}, Format{-2.5, "-3"}, Format{0, "0"},
                            Format{NAN, "–"}, Format{1e19, "–"}}) {
        EXPECT_EQ(defaultFormat(c.value), QString::fromUtf8(c.text)) << c.value;
    }
    EXPECT_EQ(tooltipValueText(12, {}, QStringLiteral("downloads")), QStringLiteral("12 downloads"));
    EXPECT_EQ(tooltipValueText(12, {}, {}), QStringLiteral("12"));

    struct Ticks {
        double ceiling;
        QList<double> ticks;
    };
    // The 3 is a wish, not a limit: a ceiling of 7.5 in steps of 2.5 gives four ticks. No tick
    // passes the ceiling, so 108 stops at 100, and a ceiling of zero or NaN leaves the zero line
    // alone.
    for (const Ticks& c : {Ticks{108, {0, 50, 100}}, Ticks{1, {0, 0.5, 1}},
                           Ticks{7.5, {0, 2.5, 5, 7.5}}, Ticks{NAN, {0}}, Ticks{0, {0}}}) {
        EXPECT_EQ(niceTicks(c.ceiling, 3), c.ticks) << c.ceiling;
    }
    EXPECT_TRUE(dateTicks(utc(2026, 3, 1), utc(2026, 3, 1), false, 5).isEmpty());
    // Ten days with about 5 ticks wanted give 6, as a tick every second day does with both ends
    // counted: 1, 3, 5, 7, 9 and 11.
    EXPECT_EQ(dateTicks(utc(2026, 3, 1), utc(2026, 3, 11), false, 5).size(), 6);

    const QRectF plot(0, 0, 400, 136);
    // The centre sits 30 above the point and keeps 70 from the sides and 22 from the top: x 10
    // moves to 70, x 395 to 330, and y 10 to 22. A plot 100 wide can't keep both sides, and the
    // right one wins: 100 - 70 = 30.
    EXPECT_EQ(tooltipCentre(plot, 10, 100), QPointF(70, 70));
    EXPECT_EQ(tooltipCentre(plot, 395, 10), QPointF(330, 22));
    EXPECT_EQ(tooltipCentre(QRectF(0, 0, 100, 136), 50, 100), QPointF(30, 70));
}

TEST(GaugesAndChartsTest, ChartHeaderFollowsTheHoveredPoint) {
    TrendChart::Options options;
    options.title = QStringLiteral("Impressions");
    options.summary = QStringLiteral("4,210");
    options.tint = Palette::accent();
    for (int day = 1; day <= 14; ++day) {
        // March 5 gets 5 * 37 = 185, and 185 % 90 = 5, the figure expected below.
        options.points.append({utc(2026, 3, day), double((day * 37) % 90)});
    }
    TrendChart chart(options);
    chart.resize(520, 240);
    EXPECT_EQ(chart.figureText(), QStringLiteral("4,210"));
    // Three in the morning matches no point exactly; the chart takes the nearest, at midnight that
    // day.
    chart.setHovered(utc(2026, 3, 5, 3));
    ASSERT_TRUE(chart.hoveredPoint());
    EXPECT_EQ(chart.figureText(), QStringLiteral("5"));
    EXPECT_EQ(chart.dateLineText(), QStringLiteral("on Mar 5"));
    // Off screen the figure and the date line take their new look at once.
    EXPECT_FALSE(chart.figure()->rolling());
    EXPECT_DOUBLE_EQ(chart.dateLineOpacity(), 1);
    test::saveShots(chart, QStringLiteral("trend-chart-bars"));

    options.style = TrendStyle::steps;
    options.weekly = true;
    // Without a summary and with nothing hovered, the figure falls back to a dash.
    options.summary.reset();
    TrendChart steps(options);
    steps.resize(520, 240);
    EXPECT_EQ(steps.figureText(), QStringLiteral("–"));
    steps.setHovered(utc(2026, 3, 9));
    EXPECT_EQ(steps.dateLineText(), QStringLiteral("week of Mar 9"));
    test::saveShots(steps, QStringLiteral("trend-chart-steps"));

    TrendChart empty({QStringLiteral("Nothing yet"), {}, {}, TrendStyle::bars, Palette::accent(),
                      false, {}, 160, {}});
    // With no points a hovered date has nothing to settle on, so no point is reported.
    empty.setHovered(utc(2026, 3, 1));
    EXPECT_FALSE(empty.hoveredPoint());
}

// The figure rolls its digits to a hovered value, and a tooltip already out glides to the next
// point with the hover spring; under reduced motion the figure changes at once and the glide is
// the short ease.
TEST(GaugesAndChartsTest, ChartFigureRollsAndTheTooltipGlides) {
    TrendChart::Options options;
    options.title = QStringLiteral("Impressions");
    options.summary = QStringLiteral("4,210");
    options.tint = Palette::accent();
    for (int day = 1; day <= 14; ++day) {
        // Values are five times the day, so March 2, 12 and 7 give 10, 60 and 35.
        options.points.append({utc(2026, 3, day), double(day * 5)});
    }
    TrendChart chart(options);
    chart.resize(520, 240);
    // The chart must be shown here, since off screen the figure would change at once and never
    // roll.
    chart.show();
    EXPECT_FALSE(chart.figure()->rolling());
    EXPECT_FALSE(chart.tooltipShownCentre());

    chart.setHovered(utc(2026, 3, 2));
    EXPECT_TRUE(chart.figure()->rolling());
    EXPECT_EQ(chart.figure()->fullText(), QStringLiteral("10"));
    // A tooltip that appears stands where it rests at once.
    EXPECT_NE(chart.tooltipGlide()->state(), QAbstractAnimation::Running);
    const std::optional<QPointF> first = chart.tooltipShownCentre();
    ASSERT_TRUE(first);

    chart.setHovered(utc(2026, 3, 12));
    QVariantAnimation* glide = chart.tooltipGlide();
    EXPECT_EQ(glide->state(), QAbstractAnimation::Running);
    EXPECT_EQ(glide->duration(), Motion::quick().durationMs());
    // At time 0 the tooltip still stands at the earlier point and at full time it has reached the
    // later one, further right. Setting the time by hand makes both ends exact.
    glide->setCurrentTime(0);
    EXPECT_EQ(chart.tooltipShownCentre(), first);
    glide->setCurrentTime(glide->duration());
    const std::optional<QPointF> last = chart.tooltipShownCentre();
    ASSERT_TRUE(last);
    EXPECT_GT(last->x(), first->x());

    chart.setReduceMotion(true);
    // The tooltip is still out from March 12, so this starts another glide, now with the short
    // duration.
    chart.setHovered(utc(2026, 3, 7));
    EXPECT_FALSE(chart.figure()->rolling());
    EXPECT_EQ(chart.figure()->fullText(), QStringLiteral("35"));
    EXPECT_EQ(chart.tooltipGlide()->duration(), Motion::reduced().durationMs());

    // Clearing the hover removes the tooltip and puts the summary back in the figure.
    chart.setHovered(std::nullopt);
    EXPECT_FALSE(chart.tooltipShownCentre());
    EXPECT_EQ(chart.figure()->fullText(), QStringLiteral("4,210"));
}

// The date line fades in with the first hovered point and out, still saying its date, when the
// pointer leaves, over the short ease whatever the motion setting.
TEST(GaugesAndChartsTest, ChartDateLineFadesInAndOut) {
    TrendChart::Options options;
    options.title = QStringLiteral("Impressions");
    options.tint = Palette::accent();
    for (int day = 1; day <= 14; ++day) {
        options.points.append({utc(2026, 3, day), double(day * 5)});
    }
    for (const bool reduced : {false, true}) {
        TrendChart chart(options);
        chart.setReduceMotion(reduced);
        chart.resize(520, 240);
        chart.show();
        EXPECT_FALSE(chart.dateLine()->isVisible());
        chart.setHovered(utc(2026, 3, 2));
        QVariantAnimation* fade = chart.dateLineFade();
        ASSERT_EQ(fade->state(), QAbstractAnimation::Running) << reduced;
        EXPECT_EQ(fade->duration(), Motion::reduced().durationMs());
        EXPECT_TRUE(chart.dateLine()->isVisible());
        fade->setCurrentTime(0);
        EXPECT_DOUBLE_EQ(chart.dateLineOpacity(), 0);
        // Reaching the full time also ends the animation, which is why it is no longer running
        // when the next point is hovered.
        fade->setCurrentTime(fade->duration());
        EXPECT_DOUBLE_EQ(chart.dateLineOpacity(), 1);
        EXPECT_EQ(chart.dateLine()->colour(), Palette::textSecondary());
        // Another point changes the text and leaves the line shown.
        chart.setHovered(utc(2026, 3, 9));
        EXPECT_NE(fade->state(), QAbstractAnimation::Running);
        EXPECT_EQ(chart.dateLine()->text(), QStringLiteral("on Mar 9"));
        chart.setHovered(std::nullopt);
        ASSERT_EQ(fade->state(), QAbstractAnimation::Running);
        // Halfway through the fade no point is hovered any more, yet the line keeps the last date;
        // clearing the text at once would leave nothing to fade. It is hidden only when the fade
        // ends.
        fade->setCurrentTime(fade->duration() / 2);
        EXPECT_TRUE(chart.dateLine()->isVisible());
        EXPECT_EQ(chart.dateLine()->text(), QStringLiteral("on Mar 9"));
        EXPECT_GT(chart.dateLineOpacity(), 0);
        EXPECT_LT(chart.dateLineOpacity(), 1);
        fade->setCurrentTime(fade->duration());
        EXPECT_FALSE(chart.dateLine()->isVisible());
    }
}

// Assistive technology reads the chart as a chart named by its title with the summary as its
// value, and empty without one.
TEST(GaugesAndChartsTest, ChartIsReadWithItsSummaryAsValue) {
    TrendChart::Options options;
    options.title = QStringLiteral("Impressions");
    options.summary = QStringLiteral("4,210");
    options.tint = Palette::accent();
    options.points.append({utc(2026, 3, 1), 3});
    for (const std::optional<QString>& summary :
         {std::optional<QString>(QStringLiteral("4,210")), std::optional<QString>()}) {
        options.summary = summary;
        // A new chart is made for each summary, so the empty value can't be left over from the
        // first.
        TrendChart chart(options);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&chart);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::Chart);
        EXPECT_EQ(read->text(QAccessible::Name), "Impressions");
        EXPECT_EQ(read->text(QAccessible::Value), summary.value_or(QString()));
        EXPECT_TRUE(read->text(QAccessible::Description).isEmpty());
        // The header and the plot stay reachable inside it.
        EXPECT_GT(read->childCount(), 0);
    }
}

} // namespace
} // namespace vantora
