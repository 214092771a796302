#pragma once

#include "app/MenuCommands.h"

namespace vantora {

class WindowModel;

// Performs the commands whose whole work is a change of the key window's model, re-reading
// what they need from it at that moment. False for a command that needs a session or a
// dialog, or whose app is gone: the caller does those.
bool applyToWindow(MenuCommand command, WindowModel& window);

} // namespace vantora
