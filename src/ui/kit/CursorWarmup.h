#pragma once

#include <Qt>

namespace vantora {

// Has the display load a cursor shape before anything shows it. The first time a shape is
// shown, Qt reads it from the cursor theme's files in the event that shows it, the wheel notch
// that first brings a pressable card under the pointer; loaded here, on a window of its own
// that is never shown, every window of the display finds it kept.
namespace CursorWarmup {

void load(Qt::CursorShape shape);

} // namespace CursorWarmup

} // namespace vantora
