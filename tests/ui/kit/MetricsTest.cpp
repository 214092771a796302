/*
 * Tests for the widgets that show figures: the strip of metrics, the metric card and the label
 * that shrinks its text to fit. Rules that need no widget, such as which arrangement a width gives
 * or which font size lets a text fit, are called directly with tables of numbers around their
 * limits. The widgets are given content and a size, shown, and asked what they display. Where a
 * layout has to settle first, pending events are run between the resize and the question. Several
 * tests also save pictures of what they built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QVariantAnimation>
#include <QLabel>
#include <QVBoxLayout>

#include "support/ui/WidgetShots.h"
#include "ui/kit/FittingLabel.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/MetricStrip.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RollingFigure.h"

namespace vantora {
namespace {

using Arrangement = MetricStrip::Arrangement;

// Five metrics with the optional parts mixed: a change that is up, down, exactly zero or absent,
// and a note on some only. Five fill neither grid evenly: three columns leave a last row of two,
// two columns a last row of one.
QList<Metric> fiveMetrics() {
    return {{"Proceeds", "$1,240", "this month", 0.12, "Money after fees"},
            {"Subscribers", "312", std::nullopt, -0.05, std::nullopt},
            {"Trials", "48", "started", std::nullopt, std::nullopt},
            {"Refunds", "2", std::nullopt, std::nullopt, std::nullopt},
            {"Renewal rate", "81%", std::nullopt, 0.0, std::nullopt}};
}

TEST(MetricsTest, StripFallsBackFromRowToThreeToTwoColumns) {
    struct Case {
        int available;
        Arrangement arrangement;
    };
    // The limits passed below are 800, 500 and 300. A limit belongs to the wider arrangement, so
    // 800 is still a row and 799 is three columns, 500 is three columns and 499 is two. Nothing
    // narrower is left to fall back to: 10, far under 300, still gives two columns.
    for (const Case& c : {Case{900, Arrangement::row}, Case{800, Arrangement::row},
                          Case{799, Arrangement::threeColumns}, Case{500, Arrangement::threeColumns},
                          Case{499, Arrangement::twoColumns}, Case{10, Arrangement::twoColumns}}) {
        EXPECT_EQ(MetricStrip::arrangementFor(c.available, 800, 500, 300), c.arrangement)
            << c.available;
    }

    MetricStrip strip(fiveMetrics(), MetricStrip::Size::regular);
    // Sized from the strip's own hint and not from a fixed number, because the width a row needs
    // depends on the font.
    strip.resize(strip.sizeHint().width() + 40, 120);
    strip.show();
    QApplication::processEvents();
    EXPECT_EQ(strip.arrangement(), Arrangement::row);
    test::saveShots(strip, QStringLiteral("metric-strip-row"));
    // One pixel under the hint has to end the row. Which grid follows depends on the measured
    // widths, so only the row is ruled out here; at 120 pixels two columns are expected outright.
    strip.resize(strip.sizeHint().width() - 1, 200);
    QApplication::processEvents();
    EXPECT_NE(strip.arrangement(), Arrangement::row);
    strip.resize(120, 300);
    QApplication::processEvents();
    EXPECT_EQ(strip.arrangement(), Arrangement::twoColumns);
    test::saveShots(strip, QStringLiteral("metric-strip-grid"));
}

// A metric's extra view stands under its value; a note runs to two lines at most, on a strip
// and on a card alike, the rest cut with an ellipsis.
TEST(MetricsTest, AccessoryUnderTheValueAndNotesOfTwoLinesAtMost) {
    const QString longNote = QStringLiteral(
        "Counted from the first day the app was listed in this storefront, through every "
        "renewal, refund and grace period that the reports have named so far this year");
    // Made without a parent: the strip has to take it in, which the ancestor check below confirms.
    auto* badge = new QLabel(QStringLiteral("badge"));
    Metric metric{"Proceeds", "$1,240", longNote, 0.12, std::nullopt, badge};
    MetricStrip strip({metric, {"Trials", "48", std::nullopt, std::nullopt, std::nullopt}},
                      MetricStrip::Size::regular);
    MetricCard card({QStringLiteral("Downloads"), MetricValue::plain(QStringLiteral("1,204")),
                     longNote, std::nullopt, std::nullopt, MetricCard::Style::card});
    // The casts give the braced list a single element type; a strip pointer beside a card pointer
    // would not compile in a range for.
    for (QWidget* shown : {static_cast<QWidget*>(&strip), static_cast<QWidget*>(&card)}) {
        shown->resize(260, 400);
        shown->show();
        QApplication::processEvents();
        auto* note = shown->findChild<LineLimitedLabel*>(QStringLiteral("metricNote"));
        ASSERT_NE(note, nullptr);
        // The cut is only in what is shown: the label keeps the whole note in its full text while
        // its visible text ends in an ellipsis.
        EXPECT_EQ(note->fullText(), longNote);
        EXPECT_TRUE(note->text().endsWith(QChar(0x2026))) << note->text().toStdString();
        // Two lines by the font's own line spacing, with two pixels to spare.
        EXPECT_LE(note->height(), 2 * note->fontMetrics().lineSpacing() + 2);
    }
    EXPECT_TRUE(strip.isAncestorOf(badge));
    auto* value = strip.findChild<FittingLabel*>();
    ASSERT_NE(value, nullptr);
    // Both points are mapped into the strip, since positions within different parents cannot be
    // compared. The value's point is at its lower edge, so the badge has to start below the whole
    // value and not just below its top.
    EXPECT_GT(badge->mapTo(&strip, QPoint(0, 0)).y(),
              value->mapTo(&strip, QPoint(0, value->height())).y());
    test::saveShots(strip, QStringLiteral("metric-strip-accessory"));
}

TEST(MetricsTest, ChangeValuesColourTheirEnds) {
    // An en dash stands for a missing value and gets the tertiary colour, while a plain hyphen
    // counts as text and gets the primary one. With the flag set, a number steps back to secondary
    // and the other end turns from accent to primary.
    EXPECT_EQ(changeFromColour(QStringLiteral("–"), false), Palette::textTertiary());
    EXPECT_EQ(changeFromColour(QStringLiteral("-"), false), Palette::textPrimary());
    EXPECT_EQ(changeFromColour(QStringLiteral("12"), true), Palette::textSecondary());
    EXPECT_EQ(changeToColour(false), Palette::accent());
    EXPECT_EQ(changeToColour(true), Palette::textPrimary());
    // Two values built apart from the same texts have to be equal by content; the rolling test
    // below compares a card's value with the expected one in the same way.
    EXPECT_EQ(MetricValue::change(QStringLiteral("3"), QStringLiteral("5")),
              MetricValue::change(QStringLiteral("3"), QStringLiteral("5")));
    EXPECT_NE(MetricValue::plain(QStringLiteral("5")), MetricValue::empty());

    MetricCard change({QStringLiteral("Rank"),
                       MetricValue::change(QStringLiteral("–"), QStringLiteral("14")),
                       std::nullopt, std::nullopt, std::nullopt, MetricCard::Style::card});
    // A change is three texts in reading order, the arrow being one of its own. An empty value
    // still has one text, the en dash.
    EXPECT_EQ(change.valueTexts(), QStringList({"–", "→", "14"}));
    MetricCard empty({QStringLiteral("Rank"), MetricValue::empty(), std::nullopt, std::nullopt,
                      std::nullopt, MetricCard::Style::tile});
    EXPECT_EQ(empty.valueTexts(), QStringList({"–"}));
    EXPECT_TRUE(empty.toolTip().isEmpty());
}

TEST(MetricsTest, ANoteTintColoursTheNoteAndLeavesACardWithoutNoteAlone) {
    MetricCard::Content content{QStringLiteral("Top Free"), MetricValue::plain(QStringLiteral("#11")),
                                QStringLiteral("up 4 since last week"),
                                QStringLiteral("arrow.up.right"), std::nullopt,
                                MetricCard::Style::tile};
    MetricCard card(content);
    // Without a tint the note has the primary text colour; a tint set later replaces it on the
    // card already built.
    EXPECT_EQ(card.noteColour(), Palette::textPrimary());
    card.setNoteTint(hueColor(Hue::success));
    EXPECT_EQ(card.noteColour(), hueColor(Hue::success));

    // The symbol stays in the content and only the note goes, so it is the note that decides:
    // there is then no note colour, even after a tint is set.
    content.note.reset();
    MetricCard bare(content);
    bare.setNoteTint(hueColor(Hue::warning));
    EXPECT_FALSE(bare.noteColour());
}

TEST(MetricsTest, TrailingViewGoesUnderTheValueWhenRoomRunsOut) {
    auto* trailing = new QLabel(QStringLiteral("a trailing badge of some width"));
    MetricCard card({QStringLiteral("Downloads"), MetricValue::plain(QStringLiteral("1,204")),
                     std::nullopt, std::nullopt, std::nullopt, MetricCard::Style::tile},
                    trailing);
    // The same card at two widths: the badge fits beside the value at 600 but not at 180, and the
    // row restacks on the resize alone, with no new content.
    card.resize(600, 160);
    card.show();
    QApplication::processEvents();
    EXPECT_FALSE(card.valueRowStacked());
    card.resize(180, 200);
    QApplication::processEvents();
    EXPECT_TRUE(card.valueRowStacked());
    test::saveShots(card, QStringLiteral("metric-card-stacked"));
}

TEST(MetricsTest, FiguresShrinkBeforeTheyAreCut) {
    struct Case {
        double textWidth, available;
        int size;
        double minimumScale;
        int fitted;
    };
    // The size scales by available over text width and stops at the least scale. At size 30, 90
    // for 100 gives 27; 50 for 100 would give 15 but stops at 0.75 of 30, which is 22.5 and ends
    // as 22. No room at size 26 stops at 18.2, so 18. A text that just fits keeps its size, and a
    // width of zero or NaN leaves the size as it is.
    for (const Case& c : {Case{100, 200, 30, 0.75, 30}, Case{100, 100, 30, 0.75, 30},
                          Case{100, 90, 30, 0.75, 27}, Case{100, 50, 30, 0.75, 22},
                          Case{100, 0, 26, 0.7, 18}, Case{0, 0, 20, 0.7, 20},
                          Case{NAN, 10, 20, 0.7, 20}}) {
        EXPECT_EQ(fittingPixelSize(c.textWidth, c.available, c.size, c.minimumScale), c.fitted)
            << c.textWidth << " in " << c.available;
    }
    FittingLabel figure(QStringLiteral("$1,234,567.89"), TextStyle::numeralLarge,
                        Palette::textPrimary(), 0.75);
    figure.show();
    figure.resize(40, 40);
    // At 40 pixels the figure reaches its floor, 0.75 of 30, and only then is it cut. A visible
    // widget gets its resize event at once, so no events have to be run before asking.
    EXPECT_EQ(figure.font().pixelSize(), 22);
    EXPECT_TRUE(figure.text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(figure.fullText(), QStringLiteral("$1,234,567.89"));
    // Growing again brings back the full size and text, so a fit has to start from the whole text
    // and the base size, not from what the last fit left.
    figure.resize(600, 40);
    EXPECT_EQ(figure.font().pixelSize(), 30);
    EXPECT_EQ(figure.text(), QStringLiteral("$1,234,567.89"));
}

TEST(MetricsTest, GalleryOfCards) {
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new MetricCardRow(
        {new MetricCard({QStringLiteral("Downloads"), MetricValue::plain(QStringLiteral("1,204")),
                         QStringLiteral("from search, last 30 days"), std::nullopt,
                         QStringLiteral("Counted by App Store Connect"), MetricCard::Style::card}),
         new MetricCard({QStringLiteral("Keywords ranked"),
                         MetricValue::ofTotal(QStringLiteral("18"), QStringLiteral("40")),
                         QStringLiteral("Two more than last week, which is a longer note that "
                                        "wraps"),
                         QStringLiteral("arrow.up.right"), std::nullopt, MetricCard::Style::card}),
         new MetricCard({QStringLiteral("Rank"),
                         MetricValue::change(QStringLiteral("–"), QStringLiteral("14")),
                         std::nullopt, std::nullopt, std::nullopt, MetricCard::Style::card})}));
    column->addWidget(new MetricCardRow(
        {new MetricCard({QStringLiteral("Rating"), MetricValue::change(QStringLiteral("4.2"),
                                                                       QStringLiteral("4.4")),
                         QStringLiteral("out of 5"), std::nullopt, std::nullopt,
                         MetricCard::Style::tile}),
         new MetricCard({QStringLiteral("Reviews"), MetricValue::empty(), std::nullopt,
                         std::nullopt, std::nullopt, MetricCard::Style::tile})}));
    column->addWidget(new DotLegend({{QStringLiteral("Title"), Palette::accent()},
                                     {QStringLiteral("Keywords"), Palette::teal()}}));
    // The height is taken from the hint only once the last row is in; asked earlier, it would
    // leave out what is added later.
    sheet.resize(760, sheet.sizeHint().height());
    test::saveShots(sheet, QStringLiteral("metric-cards"));
    // The gallery's only expectation: a sheet that draws next to nothing fails.
    EXPECT_GT(test::inkShare(test::renderWidget(sheet, false, 1)), 0.05);
}


// A card's new figure rolls in over the standard motion and settles on the new digits; under
// reduced motion it is simply there; a value of another kind is refused so the caller rebuilds.
TEST(MetricsTest, CardFigureRollsToANewValueOfItsKind) {
    // A plain value, a value of a total and a change, each with the texts the card gives
    // afterwards. The total is a text of its own, as in "of 9". Only the change runs with reduced
    // motion.
    const struct {
        MetricValue before;
        MetricValue after;
        bool reduceMotion;
        QStringList shown;
    } cases[] = {
        {MetricValue::plain(QStringLiteral("12")), MetricValue::plain(QStringLiteral("14")), false,
         {QStringLiteral("14")}},
        {MetricValue::ofTotal(QStringLiteral("3"), QStringLiteral("8")),
         MetricValue::ofTotal(QStringLiteral("4"), QStringLiteral("9")), false,
         {QStringLiteral("4"), QStringLiteral("of 9")}},
        {MetricValue::change(QStringLiteral("5"), QStringLiteral("–")),
         MetricValue::change(QStringLiteral("7"), QStringLiteral("5")), true,
         {QStringLiteral("7"), QStringLiteral("→"), QStringLiteral("5")}},
    };
    for (const auto& c : cases) {
        MetricCard card({QStringLiteral("Ranked"), c.before, std::nullopt, std::nullopt,
                         std::nullopt, MetricCard::Style::card});
        card.resize(300, 160);
        card.show();
        QApplication::processEvents();
        // The refusal is tried first and on the same card, so the accepted value after it also
        // shows that the card can still roll.
        EXPECT_FALSE(card.setValue(MetricValue::empty(), false));
        ASSERT_TRUE(card.setValue(c.after, c.reduceMotion));
        // The content and the texts are the new ones as soon as the call returns, even while the
        // figure is still rolling: what the card reports does not wait for the animation.
        EXPECT_EQ(card.content().value, c.after);
        EXPECT_EQ(card.valueTexts(), c.shown);
        EXPECT_EQ(card.figure()->fullText(), c.after.text);
        EXPECT_EQ(card.figure()->rolling(), !c.reduceMotion);
        if (!c.reduceMotion) {
            EXPECT_EQ(card.figure()->animation()->duration(), Motion::standard().durationMs());
            // Moving the animation's clock to its end finishes it at once, so the test does not
            // wait out the real duration.
            card.figure()->animation()->setCurrentTime(card.figure()->animation()->duration());
            EXPECT_FALSE(card.figure()->rolling());
        }
        // The accessible name follows the new value too, its texts joined by spaces, as in "4 of
        // 9".
        EXPECT_TRUE(card.accessibleName().endsWith(c.shown.join(u' ')));
    }
}

} // namespace
} // namespace vantora
