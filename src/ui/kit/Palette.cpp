/*
 * Holds the numbers behind the colours the rest of the kit paints with. Every function has the
 * same shape: a function-local static built on the first call, which C++ guards against two
 * threads building it at once, and returned by reference, so no start-up order matters.
 * DynamicColor::rgb takes red, green, blue and opacity for light, then the same four for dark,
 * with opacity from 0 to 1; the tokens built from two QColors give alpha from 0 to 255 instead. A
 * token is a pair, not a finished colour: painting code such as PaneDivider resolves it against
 * the widget's palette each time it draws.
 */
#include "ui/kit/Palette.h"

#include "ui/kit/Hue.h"

namespace vantora {

const DynamicColor& Palette::accent() {
    static const DynamicColor token = DynamicColor::rgb(0, 122, 255, 1.0, 10, 132, 255, 1.0);
    return token;
}

// PillButton fades from accentFill to this and jumps to accentPressed on a press. In light each
// step is darker (green 110, 98, 89); in dark the press comes back up (110, 104, 113).
const DynamicColor& Palette::accentHover() {
    static const DynamicColor token = DynamicColor::rgb(0, 98, 206, 1.0, 0, 104, 218, 1.0);
    return token;
}

// White on this blue stands at about 4.8:1, against about 4.0:1 on the light accent, so text on a
// solid fill needs this token and not accent.
const DynamicColor& Palette::accentFill() {
    static const DynamicColor token = DynamicColor::rgb(0, 110, 230, 1.0, 10, 110, 230, 1.0);
    return token;
}

const DynamicColor& Palette::accentPressed() {
    static const DynamicColor token = DynamicColor::rgb(0, 89, 188, 1.0, 0, 113, 227, 1.0);
    return token;
}

// Opaque in light but 16% accent in dark, where the ground shows through: over the dark surface
// (44, 44, 46) it comes out near (39, 58, 79).
const DynamicColor& Palette::accentWash() {
    static const DynamicColor token = DynamicColor::rgb(232, 242, 255, 1.0, 10, 132, 255, 0.16);
    return token;
}

// The fill of a tinted pill, whose ink is chosen to read on it. Changing either value here means
// checking PillButton::ink as well.
const DynamicColor& Palette::accentSelection() {
    static const DynamicColor token = DynamicColor::rgb(204, 228, 255, 1.0, 10, 132, 255, 0.30);
    return token;
}

const DynamicColor& Palette::canvas() {
    static const DynamicColor token = DynamicColor::rgb(245, 245, 247, 1.0, 28, 28, 30, 1.0);
    return token;
}

// Lighter than canvas in both appearances (255 over 245, 44 over 28), with well between them at
// 250 and 35. Keep that order, or raised and sunken parts lose their sense of depth.
const DynamicColor& Palette::surface() {
    static const DynamicColor token = DynamicColor::rgb(255, 255, 255, 1.0, 44, 44, 46, 1.0);
    return token;
}

const DynamicColor& Palette::well() {
    static const DynamicColor token = DynamicColor::rgb(250, 250, 252, 1.0, 35, 35, 37, 1.0);
    return token;
}

const DynamicColor& Palette::textPrimary() {
    static const DynamicColor token = DynamicColor::rgb(29, 29, 31, 1.0, 245, 245, 247, 1.0);
    return token;
}

const DynamicColor& Palette::textSecondary() {
    static const DynamicColor token = DynamicColor::rgb(110, 110, 115, 1.0, 152, 152, 157, 1.0);
    return token;
}

// Within four levels of textSecondary in every channel, so colour alone hardly tells the two
// apart; in light this one is even the slightly darker.
const DynamicColor& Palette::textTertiary() {
    static const DynamicColor token = DynamicColor::rgb(108, 108, 113, 1.0, 148, 148, 153, 1.0);
    return token;
}

const DynamicColor& Palette::separator() {
    static const DynamicColor token = DynamicColor::rgb(229, 229, 234, 1.0, 56, 56, 58, 1.0);
    return token;
}

// Black in light and white in dark, so it shows on either ground: white becomes about 240, and the
// dark surface's 44 becomes about 61.
const DynamicColor& Palette::stroke() {
    static const DynamicColor token = DynamicColor::rgb(0, 0, 0, 0.06, 255, 255, 255, 0.08);
    return token;
}

const DynamicColor& Palette::success() {
    static const DynamicColor token = DynamicColor::rgb(52, 199, 89, 1.0, 48, 209, 88, 1.0);
    return token;
}

const DynamicColor& Palette::warning() {
    static const DynamicColor token = DynamicColor::rgb(255, 149, 0, 1.0, 255, 159, 10, 1.0);
    return token;
}

// Deeper than warning in light only. The dark value is the same as warning's, so a change to one
// dark value should be weighed for the other.
const DynamicColor& Palette::warningDeep() {
    static const DynamicColor token = DynamicColor::rgb(201, 52, 0, 1.0, 255, 159, 10, 1.0);
    return token;
}

const DynamicColor& Palette::danger() {
    static const DynamicColor token = DynamicColor::rgb(255, 59, 48, 1.0, 255, 69, 58, 1.0);
    return token;
}

// The same in both appearances, as the white ink on it is too. White stands at about 4.9:1 here
// but only about 2.2:1 on the light success colour.
const DynamicColor& Palette::successFill() {
    static const DynamicColor token = DynamicColor::rgb(30, 130, 55, 1.0, 30, 130, 55, 1.0);
    return token;
}

const DynamicColor& Palette::dangerFill() {
    static const DynamicColor token = DynamicColor::rgb(215, 0, 21, 1.0, 210, 40, 40, 1.0);
    return token;
}

const DynamicColor& Palette::teal() {
    static const DynamicColor token = DynamicColor::rgb(48, 176, 199, 1.0, 64, 200, 224, 1.0);
    return token;
}

const DynamicColor& Palette::indigo() {
    static const DynamicColor token = DynamicColor::rgb(88, 86, 214, 1.0, 94, 92, 230, 1.0);
    return token;
}

const DynamicColor& Palette::accentLight() {
    static const DynamicColor token = DynamicColor::rgb(161, 201, 255, 1.0, 10, 132, 255, 0.45);
    return token;
}

const DynamicColor& Palette::accentMuted() {
    static const DynamicColor token = DynamicColor::rgb(0, 122, 255, 0.35, 10, 132, 255, 0.35);
    return token;
}

const DynamicColor& Palette::accentTint() {
    static const DynamicColor token = DynamicColor::rgb(0, 122, 255, 0.15, 10, 132, 255, 0.20);
    return token;
}

const DynamicColor& Palette::successTint() {
    static const DynamicColor token = DynamicColor::rgb(52, 199, 89, 0.40, 48, 209, 89, 0.40);
    return token;
}

const DynamicColor& Palette::glassFill() {
    static const DynamicColor token = DynamicColor::rgb(255, 255, 255, 0.85, 44, 44, 46, 0.85);
    return token;
}

const DynamicColor& Palette::glassHighlight() {
    static const DynamicColor token = DynamicColor::rgb(255, 255, 255, 0.70, 255, 255, 255, 0.15);
    return token;
}

const DynamicColor& Palette::glassEdge() {
    static const DynamicColor token = DynamicColor::rgb(0, 0, 0, 0.08, 255, 255, 255, 0.12);
    return token;
}

// Black in both, but far stronger in dark, where the ground has little brightness left to lose:
// 12% takes about 29 levels off a ground of 245, while 40% takes only about 11 off one of 28.
const DynamicColor& Palette::glassShadow() {
    static const DynamicColor token = DynamicColor::rgb(0, 0, 0, 0.12, 0, 0, 0, 0.40);
    return token;
}

// One grey for both appearances, with only the opacity differing. controlFillActive keeps that
// grey and raises the opacity, so a secondary pill's hover fade changes strength and not hue.
const DynamicColor& Palette::controlFill() {
    static const DynamicColor token = DynamicColor::rgb(120, 120, 128, 0.12, 120, 120, 128, 0.24);
    return token;
}

const DynamicColor& Palette::controlFillActive() {
    static const DynamicColor token = DynamicColor::rgb(120, 120, 128, 0.20, 120, 120, 128, 0.36);
    return token;
}

const DynamicColor& Palette::neutralWash() {
    static const DynamicColor token = DynamicColor::rgb(142, 142, 147, 0.10, 142, 142, 147, 0.20);
    return token;
}

const DynamicColor& Palette::quaternaryFill() {
    static const DynamicColor token = DynamicColor::rgb(116, 116, 128, 0.08, 118, 118, 128, 0.18);
    return token;
}

const DynamicColor& Palette::track() {
    static const DynamicColor token = DynamicColor::rgb(233, 233, 238, 1.0, 58, 58, 60, 1.0);
    return token;
}

// Equal to controlFillActive today but a token of its own, so either can change without moving the
// other.
const DynamicColor& Palette::mutedStroke() {
    static const DynamicColor token = DynamicColor::rgb(120, 120, 128, 0.20, 120, 120, 128, 0.36);
    return token;
}

const DynamicColor& Palette::placeholder() {
    static const DynamicColor token = DynamicColor::rgb(237, 237, 240, 1.0, 58, 58, 60, 1.0);
    return token;
}

// Lighter than placeholder in both appearances, by 10 levels of red in light and 14 in dark.
const DynamicColor& Palette::shimmer() {
    static const DynamicColor token = DynamicColor::rgb(247, 247, 249, 1.0, 72, 72, 74, 1.0);
    return token;
}

const DynamicColor& Palette::focusRing() {
    static const DynamicColor token = DynamicColor::rgb(0, 122, 255, 0.35, 10, 132, 255, 0.45);
    return token;
}

const DynamicColor& Palette::focusIndicator() {
    // The accent's text colour already stands at 3:1 or more on every ground.
    static const DynamicColor token = hueColor(Hue::accent);
    return token;
}

const DynamicColor& Palette::rowHover() {
    static const DynamicColor token = DynamicColor::rgb(0, 122, 255, 0.04, 10, 132, 255, 0.08);
    return token;
}

const DynamicColor& Palette::onSolid() {
    static const DynamicColor token(QColor(255, 255, 255), QColor(255, 255, 255));
    return token;
}

// Alpha here is out of 255, so 204 is 80%. The fill beneath shows through and tints the white.
const DynamicColor& Palette::onSolidSoft() {
    static const DynamicColor token(QColor(255, 255, 255, 204), QColor(255, 255, 255, 204));
    return token;
}

const DynamicColor& Palette::markOnLight() {
    static const DynamicColor token(QColor(28, 28, 30), QColor(28, 28, 30));
    return token;
}

const DynamicColor& Palette::clear() {
    static const DynamicColor token(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0));
    return token;
}

const DynamicColor& Palette::avatarTop() {
    static const DynamicColor token(QColor(77, 163, 255), QColor(77, 163, 255));
    return token;
}

// An alpha of 10 out of 255 is about 4%; switcherShadow's 13 is about 5% and headerShadow's 26
// about 10%. Written as fractions, these numbers would be far out of range.
const DynamicColor& Palette::segmentEdge() {
    static const DynamicColor token(QColor(0, 0, 0, 10), QColor(0, 0, 0, 10));
    return token;
}

const DynamicColor& Palette::switcherShadow() {
    static const DynamicColor token(QColor(0, 0, 0, 13), QColor(0, 0, 0, 13));
    return token;
}

const DynamicColor& Palette::headerShadow() {
    static const DynamicColor token(QColor(0, 0, 0, 26), QColor(0, 0, 0, 26));
    return token;
}

const DynamicColor& Palette::scrim() {
    static const DynamicColor token(QColor(0, 0, 0, 71), QColor(0, 0, 0, 71));
    return token;
}

const DynamicColor& Palette::pictureGround() {
    static const DynamicColor token = DynamicColor::rgb(236, 236, 236, 1.0, 30, 30, 30, 1.0);
    return token;
}

// Like the other two medals, lighter in dark than in light in every channel, to stand off a dark
// ground.
const DynamicColor& Palette::medalGold() {
    static const DynamicColor token = DynamicColor::rgb(201, 154, 6, 1.0, 245, 200, 66, 1.0);
    return token;
}

const DynamicColor& Palette::medalSilver() {
    static const DynamicColor token = DynamicColor::rgb(142, 148, 155, 1.0, 199, 204, 209, 1.0);
    return token;
}

const DynamicColor& Palette::medalBronze() {
    static const DynamicColor token = DynamicColor::rgb(168, 98, 43, 1.0, 217, 144, 90, 1.0);
    return token;
}

} // namespace vantora
