#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>

#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

TEST(TypeScaleTest, StylesHaveTheirSizeWeightAndSpacing) {
    struct Case {
        TextStyle style;
        int size;
        QFont::Weight weight;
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
    for (int index = 0; index < textStyleCount; ++index) {
        const QFontMetricsF metrics(textStyleFont(TextStyle(index)));
        const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
        for (char digit = '1'; digit <= '9'; ++digit) {
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero) << index;
        }
    }
    const QFontMetricsF code(textStyleFont(TextStyle::code));
    EXPECT_DOUBLE_EQ(code.horizontalAdvance(QLatin1Char('i')),
                     code.horizontalAdvance(QLatin1Char('W')));

    QLabel label;
    applyTextStyle(&label, TextStyle::headline);
    EXPECT_EQ(label.font().pixelSize(), 17);
}

} // namespace
} // namespace vantora
