#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QPalette>

#include "ui/kit/ApplicationPalette.h"
#include "ui/kit/Palette.h"

namespace vantora {
namespace {

double readableContrastLuminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// The contrast ratio of two opaque colours as accessibility guidelines measure it.
double readableContrastRatio(const QColor& ink, const QColor& fill) {
    const double a = readableContrastLuminance(ink);
    const double b = readableContrastLuminance(fill);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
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
