/*
 * Fills a QPalette role by role from the kit's colours, resolved for the light or dark appearance,
 * and sets it on the application. Nothing is remembered between calls, so a change of appearance
 * needs applyApplicationPalette() called again.
 */
#include "ui/kit/ApplicationPalette.h"

#include <QApplication>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"

namespace vantora {

QPalette applicationPalette(bool dark) {
    const QColor window = Palette::canvas().resolve(dark);
    const QColor text = Palette::textPrimary().resolve(dark);
    const QColor base = Palette::surface().resolve(dark);
    const QColor button = dark ? QColor(58, 58, 60) : QColor(240, 240, 240);
    // This constructor works out the roles not set below, such as the bevel shades, from these two
    // colours.
    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, dark ? QColor(50, 50, 53) : QColor(247, 247, 249));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    // Placeholders are words the user must read, not skeleton blocks: the tertiary text colour
    // keeps them quieter than typed text and still readable on every field fill.
    palette.setColor(QPalette::PlaceholderText, Palette::textTertiary().resolve(dark));
    palette.setColor(QPalette::Highlight, Palette::accent().resolve(dark));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, hueColor(Hue::accent).resolve(dark));
    palette.setColor(QPalette::LinkVisited, hueColor(Hue::accent).resolve(dark));
    const QColor dimmed = Palette::textTertiary().resolve(dark);
    // Setting a role without a group writes it for the disabled group too, so the dimmed text has
    // to come after the colours above or it would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dimmed);
    }
    return palette;
}

void applyApplicationPalette(bool dark) {
    const QPalette palette = applicationPalette(dark);
    QApplication::setPalette(palette);
    for (const char* className : {"QMenuBar", "QMenu", "QScrollBar", "QTabBar", "QToolTip"}) {
        // A palette set by class name goes before the application's own for that class and those
        // derived from it.
        QApplication::setPalette(palette, className);
    }
}

} // namespace vantora
