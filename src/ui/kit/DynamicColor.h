#pragma once

#include <QColor>
#include <QPalette>

namespace vantora {

// A colour with a light and a dark value. Widgets resolve it while painting, from the palette
// they are drawn with, so a switch between light and dark needs nothing but a repaint.
class DynamicColor {
public:
    constexpr DynamicColor() = default;
    DynamicColor(QColor light, QColor dark);

    // An sRGB pair written as 0–255 channels and an alpha, as the token tables give them.
    static DynamicColor rgb(int lr, int lg, int lb, double la, int dr, int dg, int db, double da);

    QColor light() const { return m_light; }
    QColor dark() const { return m_dark; }
    QColor resolve(bool dark) const { return dark ? m_dark : m_light; }
    QColor resolve(const QPalette& palette) const;

    friend bool operator==(const DynamicColor&, const DynamicColor&) = default;

private:
    QColor m_light;
    QColor m_dark;
};

// Whether a palette draws the dark appearance: its window colour is darker than mid-grey.
bool isDarkPalette(const QPalette& palette);

} // namespace vantora
