/*
 * Checks the colours and motion the widgets draw with, against written-out values. A colour token
 * holds a light and a dark colour and picks one by the lightness of a palette's window colour; the
 * tables give red, green and blue on 0–255 and alpha on 0–1. The hue table is walked in step with
 * the list of hues, so both must keep one order. The motion tests read a spring as a duration and
 * an easing curve, then feed the spring formula times and responses at its limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QPalette>

#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"

namespace vantora {
namespace {

struct Rgba {
    int r, g, b;
    double a;
};

// The channels are compared as fractions scaled to 255, so the tolerance of 0.01 is far below one
// step: a red of 109 where 110 is wanted fails. Alpha stays on 0–1, where 0.16 against 0.17 fails
// too.
void expectColour(const QColor& colour, Rgba want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(colour.redF() * 255, want.r, 0.01);
    EXPECT_NEAR(colour.greenF() * 255, want.g, 0.01);
    EXPECT_NEAR(colour.blueF() * 255, want.b, 0.01);
    EXPECT_NEAR(colour.alphaF(), want.a, 0.001);
}

// Only the Window role is set, so a result that changes between cases comes from that colour
// alone.
QPalette paletteWithWindow(QColor window) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

TEST(DesignTokensTest, ResolvesByTheLightnessOfTheWindowColour) {
    const DynamicColor& accent = Palette::accent();
    struct Case {
        QColor window;
        bool dark;
    };
    // The middle grey, 128 of 255, still counts as light while 30 counts as dark, so the border
    // lies somewhere between the two.
    for (const Case& c : {Case{QColor(236, 236, 236), false}, Case{QColor(255, 255, 255), false},
                          Case{QColor(128, 128, 128), false}, Case{QColor(30, 30, 30), true},
                          Case{QColor(0, 0, 0), true}}) {
        const QPalette palette = paletteWithWindow(c.window);
        EXPECT_EQ(isDarkPalette(palette), c.dark) << c.window.name().toStdString();
        EXPECT_EQ(accent.resolve(palette), c.dark ? accent.dark() : accent.light());
    }
}

TEST(DesignTokensTest, PaletteTokensCarryTheirLightAndDarkValues) {
    struct Case {
        const char* name;
        const DynamicColor& token;
        Rgba light, dark;
    };
    const Case cases[] = {
        {"accent", Palette::accent(), {0, 122, 255, 1}, {10, 132, 255, 1}},
        {"accentWash", Palette::accentWash(), {232, 242, 255, 1}, {10, 132, 255, 0.16}},
        {"canvas", Palette::canvas(), {245, 245, 247, 1}, {28, 28, 30, 1}},
        {"textSecondary", Palette::textSecondary(), {110, 110, 115, 1}, {152, 152, 157, 1}},
        {"textTertiary", Palette::textTertiary(), {108, 108, 113, 1}, {148, 148, 153, 1}},
        {"stroke", Palette::stroke(), {0, 0, 0, 0.06}, {255, 255, 255, 0.08}},
        {"warningDeep", Palette::warningDeep(), {201, 52, 0, 1}, {255, 159, 10, 1}},
        {"successTint", Palette::successTint(), {52, 199, 89, 0.40}, {48, 209, 89, 0.40}},
        {"glassShadow", Palette::glassShadow(), {0, 0, 0, 0.12}, {0, 0, 0, 0.40}},
        {"rowHover", Palette::rowHover(), {0, 122, 255, 0.04}, {10, 132, 255, 0.08}},
        {"accentMuted", Palette::accentMuted(), {0, 122, 255, 0.35}, {10, 132, 255, 0.35}},
        {"controlFillActive", Palette::controlFillActive(), {120, 120, 128, 0.20},
         {120, 120, 128, 0.36}},
    };
    for (const Case& c : cases) {
        expectColour(c.token.light(), c.light, c.name);
        expectColour(c.token.dark(), c.dark, c.name);
    }
    // A token is one shared value, not rebuilt per reader.
    EXPECT_EQ(&Palette::track(), &Palette::track());
}

TEST(DesignTokensTest, HuesGiveForegroundWashAndSolid) {
    struct Case {
        Hue hue;
        Rgba colourLight, colourDark, washLight, washDark;
        const DynamicColor& solid;
    };
    // The rows stand in the order of allHues, since the loop pairs them by index. Neutral has no
    // token of its own name as its solid: it borrows the tertiary text colour.
    const Case cases[] = {
        {Hue::accent, {0, 100, 210, 1}, {90, 169, 255, 1}, {232, 242, 255, 1},
         {10, 132, 255, 0.16}, Palette::accent()},
        {Hue::success, {31, 122, 53, 1}, {48, 209, 88, 1}, {52, 199, 89, 0.12},
         {48, 209, 88, 0.16}, Palette::success()},
        {Hue::warning, {168, 81, 0, 1}, {255, 159, 10, 1}, {255, 149, 0, 0.12},
         {255, 159, 10, 0.16}, Palette::warning()},
        {Hue::danger, {196, 0, 18, 1}, {255, 122, 112, 1}, {255, 59, 48, 0.10},
         {255, 69, 58, 0.16}, Palette::danger()},
        {Hue::teal, {8, 110, 128, 1}, {64, 200, 224, 1}, {48, 176, 199, 0.12},
         {64, 200, 224, 0.16}, Palette::teal()},
        {Hue::indigo, {70, 68, 184, 1}, {154, 152, 255, 1}, {88, 86, 214, 0.10},
         {94, 92, 230, 0.20}, Palette::indigo()},
        {Hue::neutral, {104, 104, 109, 1}, {172, 172, 177, 1}, {142, 142, 147, 0.10},
         {142, 142, 147, 0.20}, Palette::textTertiary()},
    };
    // Stops the test before the loop can index past the table: a hue added to the list needs a row
    // here first.
    ASSERT_EQ(std::size(cases), allHues.size());
    for (std::size_t i = 0; i < allHues.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(c.hue, allHues[i]);
        // The hue's index labels a failure, so "2" means warning. The string is kept in a variable
        // because the checks below hold only a pointer into it.
        const std::string name = std::to_string(i);
        expectColour(hueColor(c.hue).light(), c.colourLight, name.c_str());
        expectColour(hueColor(c.hue).dark(), c.colourDark, name.c_str());
        expectColour(hueWash(c.hue).light(), c.washLight, name.c_str());
        expectColour(hueWash(c.hue).dark(), c.washDark, name.c_str());
        // Compares addresses: the solid has to be the palette's own token, and an equal copy would
        // fail.
        EXPECT_EQ(&hueSolid(c.hue), &c.solid);
        // Light foregrounds are darker than the solid so text stays legible on washes.
        EXPECT_LT(hueColor(c.hue).light().lightnessF(), hueSolid(c.hue).light().lightnessF());
    }
    EXPECT_NE(hueColor(Hue::neutral), hueSolid(Hue::neutral));
    EXPECT_EQ(hueColor(Hue::success), hueColor(Hue::success));
}

TEST(DesignTokensTest, SpringsSettleOnTheirTargetAndReducedMotionIsShort) {
    // A spring runs until its swing stays within 0.1 % of the target.
    EXPECT_EQ(Motion::standard().durationMs(), 453);
    EXPECT_EQ(Motion::quick().durationMs(), 323);
    EXPECT_EQ(Motion::reduced().durationMs(), 150);
    // Addresses again: each choice hands back one of the shared motions, and the reduced one
    // replaces both springs when the flag is true.
    EXPECT_EQ(&Motion::forStateChange(false), &Motion::standard());
    EXPECT_EQ(&Motion::forHover(false), &Motion::quick());
    EXPECT_EQ(&Motion::forStateChange(true), &Motion::reduced());
    EXPECT_EQ(&Motion::forHover(true), &Motion::reduced());

    const QEasingCurve spring = Motion::standard().easingCurve();
    // The ends must be exact. The duration is cut where the swing is merely small, so without an
    // exact 1 an animation would stop slightly off its end value.
    EXPECT_DOUBLE_EQ(spring.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(spring.valueForProgress(1), 1);
    // Only the 99 inner samples are scanned, from 0.01 to 0.99, as the overshoot lies between the
    // ends.
    double peak = 0;
    for (int step = 1; step < 100; ++step) {
        peak = std::max(peak, spring.valueForProgress(step / 100.0));
    }
    // Damping 0.85 overshoots a little (about 0.6 %), never wildly.
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.02);
    // Just before the end the curve must already be near 1, or the last frame would show a jump.
    EXPECT_NEAR(spring.valueForProgress(0.99), 1.0, 0.003);
}

TEST(DesignTokensTest, SpringProgressHandlesDegenerateInputs) {
    struct Case {
        double seconds, response, damping, want;
    };
    // A time of zero, below zero or NaN means not started, giving 0. A response of zero or NaN
    // means no spring at all, giving 1 at once. The last row has damping of exactly 1, where the
    // usual formula for a swinging spring would divide by zero, and expects it to have settled
    // after ten seconds.
    for (const Case& c : {Case{0, 0.35, 0.85, 0}, Case{-1, 0.35, 0.85, 0},
                          Case{0.1, 0, 0.85, 1}, Case{0.1, NAN, 0.85, 1},
                          Case{NAN, 0.35, 0.85, 0}, Case{10, 0.35, 1.0, 1}}) {
        EXPECT_NEAR(springProgress(c.seconds, c.response, c.damping), c.want, 1e-9)
            << c.seconds << " " << c.response;
    }
    EXPECT_EQ(springSettlingTime(0, 0.85), 0);
}

} // namespace
} // namespace vantora
