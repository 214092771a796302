#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QPalette>

#include "ui/kit/ApplicationPalette.h"
#include "ui/kit/Hue.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/WideButton.h"
#include "support/ui/ContrastRatio.h"

namespace vantora {
namespace {

// The contrast ratio of two opaque colours as accessibility guidelines measure it.
double readableContrastRatio(const QColor& ink, const QColor& fill) {
    return test::contrastRatio(ink, fill);
}

// Every text the program shows must be readable in both schemes: body text at 4.5:1, the
// placeholders of empty fields at 3:1, on each fill a text can stand on.
TEST(ReadableContrastTest, TextAndPlaceholdersAreReadableOnEveryFillInBothSchemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette palette = applicationPalette(dark);
        const QColor fills[] = {palette.color(QPalette::Base), palette.color(QPalette::Window),
                                Palette::canvas().resolve(dark), Palette::surface().resolve(dark),
                                Palette::well().resolve(dark)};
        const struct {
            const char* what;
            QColor ink;
            double least;
        } inks[] = {
            {"text", palette.color(QPalette::Text), 4.5},
            {"window text", palette.color(QPalette::WindowText), 4.5},
            {"primary", Palette::textPrimary().resolve(dark), 4.5},
            {"secondary", Palette::textSecondary().resolve(dark), 4.5},
            {"placeholder", palette.color(QPalette::PlaceholderText), 3.0},
        };
        for (const auto& ink : inks) {
            for (const QColor& fill : fills) {
                EXPECT_GE(readableContrastRatio(ink.ink, fill), ink.least)
                    << ink.what << " " << ink.ink.name().toStdString() << " on "
                    << fill.name().toStdString();
            }
        }
        EXPECT_GE(readableContrastRatio(palette.color(QPalette::ButtonText),
                                        palette.color(QPalette::Button)),
                  4.5);
        EXPECT_GE(readableContrastRatio(palette.color(QPalette::ToolTipText),
                                        palette.color(QPalette::ToolTipBase)),
                  4.5);
        // A field under the program's palette draws its placeholder in that colour.
        QLineEdit field;
        field.setPalette(palette);
        field.setPlaceholderText(QStringLiteral("Search"));
        EXPECT_GE(readableContrastRatio(field.palette().color(QPalette::PlaceholderText),
                                        field.palette().color(QPalette::Base)),
                  3.0);
    }
}

// A fill drawn over the ground it stands on, as the eye sees it.
QColor readableContrastOver(const QColor& fill, const QColor& ground) {
    const double a = fill.alphaF();
    return QColor::fromRgbF(float(fill.redF() * a + ground.redF() * (1 - a)),
                            float(fill.greenF() * a + ground.greenF() * (1 - a)),
                            float(fill.blueF() * a + ground.blueF() * (1 - a)));
}

// Every pair of a text colour and the fill it is drawn on that the kit uses reaches 4.5:1 in
// both schemes, on each ground a control stands on: the text tokens, links, the hues' texts
// alone and on their own washes (badges and chips), and the titles of every kind of pill and
// wide button in each of its states.
TEST(ReadableContrastTest, EveryTextOfTheKitIsReadableOnWhatItIsDrawnOn) {
    const LinkButton link(QStringLiteral("Open App Store Connect"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QList<test::Ground> grounds = test::controlGrounds(dark);
        struct Pair {
            std::string what;
            QColor ink;
            QColor fill;
        };
        QList<Pair> pairs{
            {"primary text", Palette::textPrimary().resolve(dark), Palette::clear().resolve(dark)},
            {"secondary text", Palette::textSecondary().resolve(dark),
             Palette::clear().resolve(dark)},
            {"tertiary text", Palette::textTertiary().resolve(dark), Palette::clear().resolve(dark)},
            {"link", link.colour().resolve(dark), Palette::clear().resolve(dark)},
            {"link of the palette", applicationPalette(dark).color(QPalette::Link),
             Palette::clear().resolve(dark)},
        };
        const char* hueNames[] = {"accent", "success", "warning", "danger",
                                  "teal",   "indigo",  "neutral"};
        for (const Hue hue : allHues) {
            const std::string name = hueNames[int(hue)];
            pairs.append({name + " text", hueColor(hue).resolve(dark), Palette::clear().resolve(dark)});
            pairs.append({name + " text on its wash", hueColor(hue).resolve(dark),
                          hueWash(hue).resolve(dark)});
        }
        const char* pillNames[] = {"secondary", "tinted", "prominent", "destructive", "success"};
        for (const auto kind : {PillButton::Kind::secondary, PillButton::Kind::tinted,
                                PillButton::Kind::prominent, PillButton::Kind::destructive,
                                PillButton::Kind::success}) {
            for (const bool hovering : {false, true}) {
                for (const bool pressed : {false, true}) {
                    pairs.append({std::string(pillNames[int(kind)]) + " pill" +
                                      (hovering ? " hovered" : "") + (pressed ? " pressed" : ""),
                                  PillButton::ink(kind).resolve(dark),
                                  PillButton::fill(kind, hovering, pressed).resolve(dark)});
                }
            }
        }
        const char* wideNames[] = {"prominent", "secondary", "outlined"};
        for (const auto kind : {WideButton::Kind::prominent, WideButton::Kind::secondary,
                                WideButton::Kind::outlined}) {
            for (const bool hovering : {false, true}) {
                for (const bool pressed : {false, true}) {
                    pairs.append({std::string(wideNames[int(kind)]) + " wide button" +
                                      (hovering ? " hovered" : "") + (pressed ? " pressed" : ""),
                                  WideButton::ink(kind).resolve(dark),
                                  WideButton::fill(kind, hovering, pressed).resolve(dark)});
                }
            }
        }
        for (const Pair& pair : pairs) {
            for (const auto& ground : grounds) {
                const QColor fill = readableContrastOver(pair.fill, ground.colour);
                EXPECT_GE(readableContrastRatio(pair.ink, fill), 4.5)
                    << pair.what << " " << pair.ink.name().toStdString() << " on "
                    << fill.name().toStdString() << " over the " << ground.name;
            }
        }
    }
}

// Menu bars, menus and scroll bars take the program's palette in either scheme, whatever class
// palettes a desktop theme handed out before.
TEST(ReadableContrastTest, MenusAndScrollBarsFollowTheScheme) {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(applicationPalette(false), "QMenuBar");
    for (const bool dark : {true, false}) {
        applyApplicationPalette(dark);
        const QColor window = applicationPalette(dark).color(QPalette::Window);
        QMenuBar bar;
        QMenu menu;
        QScrollBar scroll;
        EXPECT_EQ(bar.palette().color(QPalette::Window), window) << dark;
        EXPECT_EQ(menu.palette().color(QPalette::Window), window) << dark;
        EXPECT_EQ(scroll.palette().color(QPalette::Window), window) << dark;
        EXPECT_GE(readableContrastRatio(bar.palette().color(QPalette::ButtonText),
                                        bar.palette().color(QPalette::Window)),
                  4.5);
    }
    QApplication::setPalette(before);
    for (const char* className : {"QMenuBar", "QMenu", "QScrollBar", "QTabBar", "QToolTip"}) {
        QApplication::setPalette(before, className);
    }
}

} // namespace
} // namespace vantora
