/*
 * Turns a style of the type scale into numbers and fonts through one constant table, from which
 * both the font and the extra leading are worked out. Nothing is kept between calls and the
 * system's or application's font is asked for anew each time, so a widget keeps the font it was
 * given until a style is applied to it again.
 */
#include "ui/kit/TextStyle.h"

#include <array>
#include <cmath>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>

namespace vantora {
namespace {

// Looked up by the enum's numeric value, so the rows must stay in the order of TextStyle.
constexpr std::array<TextStyleSpec, textStyleCount> specs{{
    {22, QFont::Bold, false, 28},
    {28, QFont::Bold, false, 34},
    {17, QFont::Normal, false, 24},
    {15, QFont::Normal, false, 21},
    {17, QFont::DemiBold, false, 22},
    {13, QFont::DemiBold, false, 18},
    {13, QFont::Normal, false, 18},
    {12, QFont::Normal, false, 16},
    {11, QFont::Normal, false, 14},
    {30, QFont::DemiBold, false, 34},
    {20, QFont::DemiBold, false, 24},
    {13, QFont::Normal, true, 20},
}};

} // namespace

TextStyleSpec textStyleSpec(TextStyle style) {
    return specs.at(std::size_t(style));
}

double naturalLineHeight(TextStyle style) {
    return textStyleSpec(style).pixelSize * 1.2;
}

double textStyleLineSpacing(TextStyle style) {
    // For title, 28 - 22 * 1.2 gives 1.6; for numeralLarge, 34 - 30 * 1.2 is -2, which the return
    // below turns into 0.
    const double spacing = textStyleSpec(style).targetLineHeight - naturalLineHeight(style);
    // Rounded to a tenth so the table's figures come out exactly (26.4 is not exact in binary).
    const double tenths = std::round(spacing * 10.0) / 10.0;
    return std::isfinite(tenths) && tenths > 0 ? tenths : 0.0;
}

QFont textStyleFont(TextStyle style) {
    const TextStyleSpec spec = textStyleSpec(style);
    QFont font = spec.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                 : QGuiApplication::font();
    font.setPixelSize(spec.pixelSize);
    font.setWeight(spec.weight);
    return font;
}

QFont pixelFont(QFont base, int pixelSize, QFont::Weight weight) {
    base.setPixelSize(pixelSize);
    base.setWeight(weight);
    return base;
}

void applyTextStyle(QWidget* widget, TextStyle style) {
    widget->setFont(textStyleFont(style));
}

} // namespace vantora
