#pragma once

#include <QPalette>

namespace vantora {

// The palette the whole program is drawn with in the light or the dark appearance; the kit's
// colours resolve against it, and Qt's own controls take their roles from it.
QPalette applicationPalette(bool dark);

// Gives every widget the program's palette, menu bars and menus included: a desktop theme may
// hand those classes palettes of their own, which would keep them light in dark mode.
void applyApplicationPalette(bool dark);

} // namespace vantora
