/*
 * Pairs a light and a dark colour and picks one by the lightness of a palette's window colour.
 */
#include "ui/kit/DynamicColor.h"

#include <utility>

namespace vantora {

DynamicColor::DynamicColor(QColor light, QColor dark)
    : m_light(std::move(light))
    , m_dark(std::move(dark)) {}

DynamicColor DynamicColor::rgb(int lr, int lg, int lb, double la, int dr, int dg, int db,
                               double da) {
    // Channels are scaled from 0–255 to 0–1; alpha is passed on that scale already.
    return DynamicColor(QColor::fromRgbF(lr / 255.0F, lg / 255.0F, lb / 255.0F, float(la)),
                        QColor::fromRgbF(dr / 255.0F, dg / 255.0F, db / 255.0F, float(da)));
}

QColor DynamicColor::resolve(const QPalette& palette) const {
    return resolve(isDarkPalette(palette));
}

bool isDarkPalette(const QPalette& palette) {
    // Reads the active group, so a window losing focus does not alter the answer.
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

} // namespace vantora
