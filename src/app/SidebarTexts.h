#pragma once

#include <QString>

namespace vantora {

// The rules of the sidebar's rows and switcher labels that do not need a widget.
namespace SidebarTexts {

// A row's spoken hint: "Shortcut " and the shortcut's text, empty without a shortcut.
QString rowAccessibilityHint(const QString& shortcut);
// Whether a row shows its shortcut hint now: only after the hover delay, never while selected
// or busy, and never without a shortcut.
bool showsShortcutHint(const QString& shortcut, bool hintAllowed, bool selected, bool busy);
// A disabled row is drawn at 40% opacity.
double rowOpacity(bool disabled);
// The hover fill is drawn only on an enabled row that is not the selected one.
bool showsHoverFill(bool hovering, bool selected, bool disabled);

// The storefront button's spoken label, the same in the compact form.
QString storefrontAccessibleName(const QString& countryName);

// The exploration tile's corner radius and symbol size for its side.
double tileCornerRadius(double size);
double exploreTileSymbolSize(double size);
// The tooltip of the spinner of an exploration being built.
QString exploringTooltip();

} // namespace SidebarTexts

} // namespace vantora
