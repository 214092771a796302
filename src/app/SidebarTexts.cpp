/*
 * Pure functions that work out the sidebar's texts, visibility rules and sizes from their
 * arguments alone, with no state kept between calls.
 */
#include "app/SidebarTexts.h"

namespace vantora::SidebarTexts {

QString rowAccessibilityHint(const QString& shortcut) {
    return shortcut.isEmpty() ? QString() : QStringLiteral("Shortcut ") + shortcut;
}

bool showsShortcutHint(const QString& shortcut, bool hintAllowed, bool selected, bool busy) {
    return !shortcut.isEmpty() && hintAllowed && !selected && !busy;
}

double rowOpacity(bool disabled) {
    return disabled ? 0.4 : 1.0;
}

bool showsHoverFill(bool hovering, bool selected, bool disabled) {
    return hovering && !selected && !disabled;
}

QString storefrontAccessibleName(const QString& countryName) {
    return QStringLiteral("Storefront: ") + countryName;
}

double tileCornerRadius(double size) {
    // The radius grows with the tile, so its shape looks the same at any size: a side of 50 gives
    // 11.2.
    return 0.224 * size;
}

double exploreTileSymbolSize(double size) {
    // A side of 50 gives a symbol of 22.
    return 0.44 * size;
}

QString exploringTooltip() {
    return QStringLiteral("Exploring…");
}

} // namespace vantora::SidebarTexts
