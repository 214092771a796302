#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "platform/HeldConnection.h"

namespace vantora::GraphicalSession {

// Whether the windowed program has a display to open its windows on: a platform chosen for Qt
// (by QT_QPA_PLATFORM or a -platform argument; an X or Wayland one only when its server answers),
// or an X or Wayland server that accepts a connection where DISPLAY or WAYLAND_DISPLAY (or the
// usual name in the runtime folder) says. A variable that names a display nobody serves counts
// as none. Without a display Qt would abort without a word. The connection that showed the
// server answering comes back open (none for a platform without a server): the caller holds it
// until its own connection is made, since an X server that loses its last client resets itself,
// and a connection made meanwhile waits for the reset.
std::optional<HeldConnection> reach(const QStringList& arguments);

// Told on standard error, and by the command line that started the program, when there is none.
QString missingSentence();

} // namespace vantora::GraphicalSession
