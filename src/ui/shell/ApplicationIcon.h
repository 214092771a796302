#pragma once

#include <QIcon>

namespace vantora {

// The program's icon: its mark on an accent tile, the same drawing the desktop entry installs.
// Drawn at the sizes window managers and docks ask for.
QIcon applicationIcon();

} // namespace vantora
