#pragma once

#include <QString>
#include <QStringList>

namespace vantora::GraphicalSession {

// Whether the windowed program has a display to open its windows on: a platform chosen for Qt
// (by QT_QPA_PLATFORM or a -platform argument), an X display, or a Wayland display named or at
// its usual place in the runtime folder. Without one Qt would abort without a word.
bool found(const QStringList& arguments);

// Told on standard error, and by the command line that started the program, when there is none.
QString missingSentence();

} // namespace vantora::GraphicalSession
