#pragma once

#include <cstdint>

#include <QFont>

class QWidget;

namespace vantora {

// The twelve styles of the type scale. Sizes are logical pixels.
enum class TextStyle : std::uint8_t {
    title,
    largeTitle,
    bodyLarge,
    callout,
    headline,
    subheadline,
    body,
    caption,
    footnote,
    numeralLarge,
    numeral,
    code,
};

inline constexpr int textStyleCount = 12;

struct TextStyleSpec {
    int pixelSize;
    QFont::Weight weight;
    bool monospaced;      // the whole font is fixed-pitch (code)
    double targetLineHeight;
};

TextStyleSpec textStyleSpec(TextStyle style);

// 1.2 times the size: the line height the platform gives a font by itself.
double naturalLineHeight(TextStyle style);

// Extra leading that brings the natural line height up to the style's target, never negative.
double textStyleLineSpacing(TextStyle style);

// The application font at the style's pixel size and weight (the fixed-pitch system font for
// code). Digits are of equal width in the program's fonts by default.
QFont textStyleFont(TextStyle style);

// A font of the same family at a pixel size and weight, for the few texts outside the scale.
QFont pixelFont(QFont base, int pixelSize, QFont::Weight weight);

// Sets the style's font on a widget.
void applyTextStyle(QWidget* widget, TextStyle style);

} // namespace vantora
