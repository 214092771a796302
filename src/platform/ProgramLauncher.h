#pragma once

#include <QString>
#include <QStringList>

namespace vantora::ProgramLauncher {

// The word a start in the background is given: its windows open without taking the focus or
// coming to the front, and it hands nothing to a copy that is already running.
QString backgroundWord();

// The running executable's own file, links resolved; empty when the system does not say.
QString ownExecutable();

// Starts the windowed program from its own executable, in the background and detached: it
// outlives the caller and shares none of its standard streams. Returns whether it started.
bool startInBackground(const QString& executable);

// Starts the program in the background unless a copy of it runs for this user (one holds the
// start lock in `folder`); a copy that runs is left alone, whatever it serves.
void startUnlessRunning(const QString& folder);

} // namespace vantora::ProgramLauncher
