#pragma once

#include <QPalette>

namespace vantora {

// The palette the whole program is drawn with in the light or the dark appearance; the kit's
// colours resolve against it, and Qt's own controls take their roles from it.
QPalette applicationPalette(bool dark);

} // namespace vantora
