/*
 * Draws the gauges, the coverage change and the app row off their real pages and checks them by
 * pixel colour, size, child widgets, tooltip and accessible name. Scores go in through builder
 * functions that make a ScoreGaugeSpec, so banding is tested on the spec alone and drawing on the
 * widget that takes it. Colours are compared with the palette and hue values rather than fixed
 * numbers, so a new shade needs no change here. Each test builds its own widgets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QAccessible>
#include <QToolButton>
#include <QVBoxLayout>

#include "support/ui/WidgetShots.h"
#include "ui/domain/AppInfoRowView.h"
#include "ui/domain/CoverageChange.h"
#include "ui/domain/FitGauge.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"

// The gauges, coverage chips and app rows that draw the program's own scores and apps.

namespace vantora {
namespace {

// The colour at a logical point of an image drawn at some ratio.
QColor pixelAt(const QImage& image, QPointF logical) {
    // At ratio 2 the logical point (40, 3) lies at device pixel (80, 6), so one table of points
    // serves every ratio. The cast cuts fractions off, and the point must lie inside the image.
    const QPointF device = logical * image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(device.x()), static_cast<int>(device.y()));
}

// The fill is the score's share of 70: 59.5 reaches about 41.6 and 80 reaches 56, so the points at
// 40 and 50 are inside it and 66 is still bare track. A score of -10 keeps a short stub of fill,
// seen at 3, though its text says -10 unclamped. The text rounds, so 59.5 reads 60.
TEST(BarsWidgetTest, FitGaugeFillsInItsBandAndNamesTheScore) {
    const struct {
        double value;
        Hue band;
        double filledTo; // a point inside the fill
        const char* tip;
    } cases[] = {{59.5, Hue::warning, 40, "Fit 60 of 100"},
                 {80, Hue::success, 50, "Fit 80 of 100"},
                 {-10, Hue::danger, 3, "Fit -10 of 100"}};
    for (const auto& c : cases) {
        FitGauge gauge(c.value, 70, false);
        gauge.resize(70, 6);
        EXPECT_EQ(gauge.toolTip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(gauge.accessibleName(), QString::fromUtf8(c.tip));
        for (const int dpr : {1, 2}) {
            const QImage image = test::renderWidget(gauge, false, dpr);
            EXPECT_EQ(pixelAt(image, {c.filledTo, 3}), hueSolid(c.band).light()) << c.value;
            EXPECT_EQ(pixelAt(image, {66, 3}), Palette::track().light()) << c.value;
        }
    }
    // Not a number gives a dash in the text and no fill, not even the stub a negative score gets:
    // the track's colour already shows at 3.
    FitGauge unknown(std::numeric_limits<double>::quiet_NaN(), 70, false);
    unknown.resize(70, 6);
    EXPECT_EQ(unknown.toolTip(), "Fit – of 100");
    EXPECT_EQ(pixelAt(test::renderWidget(unknown, true, 1), {3, 3}), Palette::track().dark());
    FitGauge numbered(72, 70, true);
    // With the number asked for by the last argument the tooltip is left empty, but the accessible
    // name still carries the score.
    EXPECT_TRUE(numbered.toolTip().isEmpty());
    EXPECT_EQ(numbered.accessibleName(), "Fit 72 of 100");
}

TEST(ChipWidgetTest, CoverageChangeShowsTheArrowOnlyWhenThePlanChangesIt) {
    CoverageChange same(Coverage::title, Coverage::title);
    EXPECT_EQ(same.findChildren<Chip*>().size(), 1);
    CoverageChange better(Coverage::none, Coverage::title);
    const auto chips = better.findChildren<Chip*>();
    // An assertion rather than an expectation, since the next lines index both chips. The present
    // coverage comes first and the planned one second.
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->accessibleName(), "Not covered");
    EXPECT_EQ(chips[1]->accessibleName(), "with the plan, covered by Title");
    EXPECT_EQ(chips[1]->toolTip(), "Covered by your title");
    // Between the two chips only the chips speak: the arrow is passed over.
    better.show();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&better);
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface* child = row->child(i);
        if (child->role() != QAccessible::NoRole) {
            EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
                << i << " " << child->role() << " " << child->object()->metaObject()->className();
        }
    }
}

// The cases sit on both sides of each limit. Popularity turns at 25 and 50, difficulty at 40 and
// 75, chance at 30 and 60, and a score equal to a limit belongs to the upper band. High popularity
// and high chance are success, while high difficulty is danger.
TEST(GaugesAndChartsTest, GaugeBuildersBandTheirScores) {
    struct Case {
        ScoreGaugeSpec spec;
        const char* band;
        Hue hue;
    };
    const auto difficulty = [](int value) {
        Difficulty::Score score;
        score.value = value;
        return difficultyGauge(score, false, 56);
    };
    const Case cases[] = {
        {popularityGauge(24, false, 56), "Low", Hue::neutral},
        {popularityGauge(25, false, 56), "Medium", Hue::warning},
        {popularityGauge(49, false, 56), "Medium", Hue::warning},
        {popularityGauge(50, false, 56), "High", Hue::success},
        {difficulty(39), "Easy", Hue::success},
        {difficulty(40), "Medium", Hue::warning},
        {difficulty(74), "Medium", Hue::warning},
        {difficulty(75), "Hard", Hue::danger},
        {chanceGauge(29, false, 56), "Unlikely", Hue::neutral},
        {chanceGauge(30, false, 56), "Possible", Hue::warning},
        {chanceGauge(59, false, 56), "Possible", Hue::warning},
        {chanceGauge(60, false, 56), "Likely", Hue::success},
    };
    for (const Case& c : cases) {
        // Reading an empty optional is undefined, so the test stops here when a builder gives no
        // band.
        ASSERT_TRUE(c.spec.band);
        EXPECT_EQ(*c.spec.band, QString::fromLatin1(c.band)) << *c.spec.value;
        EXPECT_EQ(c.spec.hue, c.hue) << *c.spec.value;
    }
    // Without a score there is no band either, and the hue falls back to neutral. The loading flag
    // shows only in the spoken text, and the help stays empty.
    const ScoreGaugeSpec none = chanceGauge(std::nullopt, true, 96);
    EXPECT_FALSE(none.value);
    EXPECT_FALSE(none.band);
    EXPECT_EQ(none.hue, Hue::neutral);
    EXPECT_EQ(none.width, 96);
    EXPECT_EQ(scoreGaugeAccessibleText(none), QStringLiteral("Chance, looking it up"));
    EXPECT_TRUE(scoreGaugeHelp(none).isEmpty());
}

// While a score is looked up the gauge shows two shimmering blocks where the number and the
// bar will stand, 16 by 8 and the bar's width by 6; a score that arrives, even while still
// loading, takes their place, and no score at all shows neither.
TEST(GaugesAndChartsTest, ALoadingGaugeShimmers) {
    QWidget page;
    auto* gauge = new ScoreGauge(chanceGauge(std::nullopt, true, 96), &page);
    // No layout holds the gauge, so it has to be given its size by hand before the positions below
    // mean anything.
    gauge->resize(gauge->sizeHint());
    // isVisible() is true only when the parents are shown too, so the page must be up before the
    // blocks are asked.
    page.show();
    const QList<SkeletonBlock*> blocks = gauge->placeholders();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0]->size(), QSize(16, 8));
    EXPECT_EQ(blocks[1]->size(), QSize(96, 6));
    for (SkeletonBlock* block : blocks) {
        EXPECT_TRUE(block->isVisible());
        EXPECT_TRUE(block->isShining());
    }
    // The number's block ends where the digits would, and the bar's starts where the bar would.
    EXPECT_EQ(blocks[0]->geometry().right() + 1, 22);
    // The first block is 16 wide and ends at 22, so it starts at 6, and a gap of 8 brings the bar
    // to 30.
    EXPECT_EQ(blocks[1]->x(), 30);
    test::saveShots(page, QStringLiteral("score-gauge-loading"));
    for (const ScoreGaugeSpec& spec : {chanceGauge(40, true, 96), chanceGauge(std::nullopt, false, 96)}) {
        gauge->setSpec(spec);
        // The pointers taken before setSpec() are used again, so the gauge must hide its blocks
        // and not delete them.
        for (SkeletonBlock* block : blocks) {
            EXPECT_FALSE(block->isVisible());
            EXPECT_FALSE(block->isShining());
        }
    }
}

TEST(GaugesAndChartsTest, GaugeNumbersFillsAndHelp) {
    struct Case {
        double value;
        const char* number;
        double fill; // of a 56-wide track
    };
    // The fill is the score's share of 56, held between 6 and 56: 37.5 gives 21, 0 and -4 give 6,
    // and 150 gives 56. The number is rounded but not held, so 150 and -4 are written as they are,
    // 37.5 becomes 38, and -0.4 becomes 0 without a minus sign.
    for (const Case& c : {Case{0, "0", 6}, Case{100, "100", 56}, Case{37.5, "38", 21},
                          Case{150, "150", 56}, Case{-4, "-4", 6}, Case{-0.4, "0", 6},
                          Case{50, "50", 28}}) {
        EXPECT_EQ(scoreGaugeNumber(c.value), QString::fromLatin1(c.number)) << c.value;
        EXPECT_DOUBLE_EQ(scoreGaugeFillWidth(c.value, 56), c.fill) << c.value;
    }
    ScoreGaugeSpec spec = popularityGauge(62, false, 56);
    EXPECT_EQ(scoreGaugeHelp(spec), QStringLiteral("Popularity 62 of 100, High"));
    spec.band.reset();
    EXPECT_EQ(scoreGaugeHelp(spec), QStringLiteral("Popularity 62 of 100"));
    // Values that cannot be a score show the dash instead of being written or cast.
    for (double odd : {double(NAN), double(INFINITY), -double(INFINITY), 1e300}) {
        ScoreGauge gauge(ScoreGaugeSpec{odd, Hue::success, QStringLiteral("Chance"), {}, 56, false});
        // The gauge drops the value from its own copy of the spec, so whatever reads spec() later
        // sees a missing score and not the odd one.
        EXPECT_FALSE(gauge.spec().value);
        EXPECT_EQ(gauge.accessibleName(), QStringLiteral("–"));
        EXPECT_TRUE(gauge.toolTip().isEmpty());
    }
    // The dash of no score is set in the font of the text around it, not the gauge's figures.
    ScoreGauge none(chanceGauge(std::nullopt, false, 56));
    QFont around = none.font();
    around.setPixelSize(24);
    none.setFont(around);
    EXPECT_EQ(none.sizeHint().height(), QFontMetrics(around).height());
}

TEST(GaugesAndChartsTest, GalleryOfGauges) {
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(16, 16, 16, 16);
    const auto difficulty = [](int value) {
        Difficulty::Score score;
        score.value = value;
        return difficultyGauge(score, false, 96);
    };
    for (const ScoreGaugeSpec& spec :
         {popularityGauge(62, false, 56), popularityGauge(0, false, 56),
          popularityGauge(100, false, 56), difficulty(80), chanceGauge(35, false, 96),
          chanceGauge(std::nullopt, true, 56), chanceGauge(std::nullopt, false, 56)}) {
        // The gauge is made without a parent. Adding it to the column, which is already set on the
        // sheet, hands it over to the sheet, which deletes it.
        column->addWidget(new ScoreGauge(spec));
    }
    sheet.resize(200, sheet.sizeHint().height());
    test::saveShots(sheet, QStringLiteral("score-gauges"));
    EXPECT_GT(test::inkShare(test::renderWidget(sheet, false, 1)), 0.02);
}

TEST(InspectorWidgetTest, AppRowLinksToTheStoreOnlyWithAnAddress) {
    AppInfoRowContent content;
    content.name = QStringLiteral("Tide Charts");
    content.detail = QStringLiteral("Navigation · ★ 4.5 · 1,234 ratings");
    AppInfoRowView bare(content);
    // The link exists only when the content has an address, so callers have to expect a null
    // pointer.
    EXPECT_EQ(bare.storeLink(), nullptr);
    EXPECT_TRUE(bare.findChildren<Chip*>().isEmpty());
    content.position = 3;
    content.badge = KindBadgeKind::yourKind;
    content.note = QStringLiteral("Follows 12 of your searches");
    content.storeURL = QUrl(QStringLiteral("https://apps.apple.com/us/app/id42"));
    AppInfoRowView full(content);
    ASSERT_NE(full.storeLink(), nullptr);
    EXPECT_EQ(full.storeLink()->accessibleName(), "Open Tide Charts in the App Store");
    EXPECT_EQ(full.storeLink()->toolTip(), "Open in the App Store");
    // The badge is the one chip in the row: the position and the note, which are set as well, add
    // none.
    EXPECT_EQ(full.findChildren<Chip*>().size(), 1);

    // The link's symbol takes the grey of the scheme the row is shown in.
    const auto ink = [&full] {
        const QImage picture = full.storeLink()->icon().pixmap(16).toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                // Pixels on the edge of the symbol are partly transparent and their colour may be
                // rounded, so only a fully opaque one is compared.
                if (colour.alpha() == 255) {
                    return colour.rgb();
                }
            }
        }
        // The rgb() of a colour always has full alpha, so zero can match no expected colour and an
        // empty icon fails the test.
        return QRgb(0);
    };
    // Both schemes are set on the same row, so whichever it began with, at least one turn has to
    // recolour an icon already made.
    for (const bool dark : {true, false}) {
        full.setPalette(dark ? test::darkPalette() : test::lightPalette());
        EXPECT_EQ(ink(), hueSolid(Hue::neutral).resolve(full.palette()).rgb()) << dark;
    }
}

} // namespace
} // namespace vantora
