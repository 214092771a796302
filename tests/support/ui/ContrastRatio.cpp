/*
 * Computes contrast from linear light, and lists the palette's grounds for one scheme.
 */
#include "support/ui/ContrastRatio.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/Palette.h"

namespace vantora::test {

double relativeLuminance(const QColor& colour) {
    // Undoes the sRGB curve: values up to 0.04045 lie on its straight part, the rest on the power
    // part.
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    // Lighter over darker, so the arguments' order doesn't matter: white and black give 1.05 /
    // 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QList<Ground> controlGrounds(bool dark) {
    return {{"canvas", Palette::canvas().resolve(dark)},
            {"surface", Palette::surface().resolve(dark)},
            {"well", Palette::well().resolve(dark)}};
}

} // namespace vantora::test
