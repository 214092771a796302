/*
 * Gives each hue three colours: one for text and symbols, a translucent wash and a solid base. The
 * values written out here hold two sets of red, green, blue and alpha, and callers pick between
 * them by resolving against a palette. In each switch neutral breaks out to the return at the end,
 * so the function has a result on every path.
 */
#include "ui/kit/Hue.h"

#include "ui/kit/Palette.h"

namespace vantora {

DynamicColor hueColor(Hue hue) {
    switch (hue) {
    case Hue::accent:
        return DynamicColor::rgb(0, 100, 210, 1, 90, 169, 255, 1);
    case Hue::success:
        return DynamicColor::rgb(31, 122, 53, 1, 48, 209, 88, 1);
    case Hue::warning:
        return DynamicColor::rgb(168, 81, 0, 1, 255, 159, 10, 1);
    case Hue::danger:
        return DynamicColor::rgb(196, 0, 18, 1, 255, 122, 112, 1);
    case Hue::teal:
        return DynamicColor::rgb(8, 110, 128, 1, 64, 200, 224, 1);
    case Hue::indigo:
        return DynamicColor::rgb(70, 68, 184, 1, 154, 152, 255, 1);
    case Hue::neutral:
        break;
    }
    // A shade deeper than secondary text, so it still reads on its own grey wash.
    return DynamicColor::rgb(104, 104, 109, 1, 172, 172, 177, 1);
}

// Low alphas, 0.10 to 0.20 in the values written here, let the surface behind show through.
DynamicColor hueWash(Hue hue) {
    switch (hue) {
    case Hue::accent:
        return Palette::accentWash();
    case Hue::success:
        return DynamicColor::rgb(52, 199, 89, 0.12, 48, 209, 88, 0.16);
    case Hue::warning:
        return DynamicColor::rgb(255, 149, 0, 0.12, 255, 159, 10, 0.16);
    case Hue::danger:
        return DynamicColor::rgb(255, 59, 48, 0.10, 255, 69, 58, 0.16);
    case Hue::teal:
        return DynamicColor::rgb(48, 176, 199, 0.12, 64, 200, 224, 0.16);
    case Hue::indigo:
        return DynamicColor::rgb(88, 86, 214, 0.10, 94, 92, 230, 0.20);
    case Hue::neutral:
        break;
    }
    return Palette::neutralWash();
}

// Returns a reference, so each case must name a token that outlives the call; a colour built here
// on the spot would be left dangling.
const DynamicColor& hueSolid(Hue hue) {
    switch (hue) {
    case Hue::accent:
        return Palette::accent();
    case Hue::success:
        return Palette::success();
    case Hue::warning:
        return Palette::warning();
    case Hue::danger:
        return Palette::danger();
    case Hue::teal:
        return Palette::teal();
    case Hue::indigo:
        return Palette::indigo();
    case Hue::neutral:
        break;
    }
    return Palette::textTertiary();
}

} // namespace vantora
