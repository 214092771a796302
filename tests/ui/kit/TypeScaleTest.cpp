/*
 * Checks the text styles against a table of expected sizes, weights and spacings, then measures
 * the fonts they yield and the colour a label really paints. The first two tests work on fonts and
 * metrics alone, with one plain label to show that applying a style reaches the widget. The last
 * renders a button holding a label and counts pixels, so it depends on exact colours rather than
 * on a stored picture.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "support/ui/WidgetShots.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

TEST(TypeScaleTest, StylesHaveTheirSizeWeightAndSpacing) {
    struct Case {
        TextStyle style;
        int size;
        QFont::Weight weight;
        // Extra space on top of the natural line height: body is 13 * 1.2 = 15.6, and 2.4 more
        // makes lines of 18.
        double spacing;
    };
    const Case cases[] = {
        {TextStyle::title, 22, QFont::Bold, 1.6},
        {TextStyle::largeTitle, 28, QFont::Bold, 0.4},
        {TextStyle::bodyLarge, 17, QFont::Normal, 3.6},
        {TextStyle::callout, 15, QFont::Normal, 3.0},
        {TextStyle::headline, 17, QFont::DemiBold, 1.6},
        {TextStyle::subheadline, 13, QFont::DemiBold, 2.4},
        {TextStyle::body, 13, QFont::Normal, 2.4},
        {TextStyle::caption, 12, QFont::Normal, 1.6},
        {TextStyle::footnote, 11, QFont::Normal, 0.8},
        {TextStyle::numeralLarge, 30, QFont::DemiBold, 0},  // target below natural: never negative
        {TextStyle::numeral, 20, QFont::DemiBold, 0},
        {TextStyle::code, 13, QFont::Normal, 4.4},
    };
    // A style added without a row here stops the test, so none goes unchecked unnoticed.
    ASSERT_EQ(std::size(cases), std::size_t(textStyleCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        const QFont font = textStyleFont(c.style);
        // Pixel sizes, not points: the sizes are logical pixels.
        EXPECT_EQ(font.pixelSize(), c.size);
        EXPECT_EQ(font.weight(), c.weight);
        EXPECT_DOUBLE_EQ(textStyleLineSpacing(c.style), c.spacing);
        EXPECT_NEAR(naturalLineHeight(c.style), c.size * 1.2, 1e-9);
    }
}

TEST(TypeScaleTest, DigitsHaveEqualWidthAndCodeIsFixedPitch) {
    // The cast below needs the styles to be numbered from 0 without gaps, up to textStyleCount -
    // 1.
    for (int index = 0; index < textStyleCount; ++index) {
        const QFontMetricsF metrics(textStyleFont(TextStyle(index)));
        const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
        for (char digit = '1'; digit <= '9'; ++digit) {
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero) << index;
        }
    }
    // A narrow and a wide letter advance equally only in a fixed-pitch font.
    const QFontMetricsF code(textStyleFont(TextStyle::code));
    EXPECT_DOUBLE_EQ(code.horizontalAdvance(QLatin1Char('i')),
                     code.horizontalAdvance(QLatin1Char('W')));

    QLabel label;
    applyTextStyle(&label, TextStyle::headline);
    EXPECT_EQ(label.font().pixelSize(), 17);
}

// A label keeps its own colour wherever it stands, a button's face included, whose children
// would otherwise paint with the button's text colour.
TEST(TypeScaleTest, LabelPaintsInItsOwnColourInsideAButton) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPushButton button;
        button.setFlat(true);
        auto* row = new QHBoxLayout(&button);
        auto* label = new KitLabel(QStringLiteral("IIII"), TextStyle::body, Palette::textSecondary());
        // Large, heavy stems give many fully covered pixels; antialiased edges blend with the
        // background and need not equal either colour.
        label->setPixelFont(40, QFont::Black);
        row->addWidget(label);
        button.resize(160, 70);
        // RGB32 pixels read back opaque, as QColor::rgb() gives them, so the two compare exactly.
        const QImage picture = test::renderWidget(button, dark, 1).convertToFormat(QImage::Format_RGB32);
        const QPalette colours = dark ? test::darkPalette() : test::lightPalette();
        const QRgb wanted = Palette::textSecondary().resolve(colours).rgb();
        const QRgb buttonText = colours.color(QPalette::ButtonText).rgb();
        // Were both colours equal, the counts below could not tell them apart.
        ASSERT_NE(wanted, buttonText);
        int own = 0;
        int foreign = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                own += picture.pixel(x, y) == wanted ? 1 : 0;
                foreign += picture.pixel(x, y) == buttonText ? 1 : 0;
            }
        }
        EXPECT_GT(own, 50);
        EXPECT_EQ(foreign, 0);
    }
}

} // namespace
} // namespace vantora
