#pragma once

#include <optional>

#include <QString>

namespace vantora {

// Whether the desktop asks for dark windows. Qt on Linux follows no dark preference of its own
// without a platform theme, so the program reads it: the VANTORA_APPEARANCE override ("light" or
// "dark"), then the desktop's colour scheme, then the name of its theme.
class DesktopAppearance {
public:
    static bool prefersDark();

    // The rules, apart from where the texts come from: the override wins when it names an
    // appearance; a colour scheme of "prefer-dark" or "prefer-light" comes next; a theme name
    // ending in "-dark" (any case) last. Quotes around the settings' values are ignored.
    static bool prefersDark(const std::optional<QString>& overrideValue,
                            const std::optional<QString>& colorScheme,
                            const std::optional<QString>& themeName);
};

} // namespace vantora
