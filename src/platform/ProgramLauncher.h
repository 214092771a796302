#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace vantora::ProgramLauncher {

// The word a start in the background is given: its windows open without taking the focus or
// coming to the front, and it hands nothing to a copy that is already running.
QString backgroundWord();

// The name a started copy runs by. A copy of the executable installed as "vantora" would read
// its own name as a command, so the started program is never called that.
QString startedName();

// The exit status of a windowed start that found no graphical session.
constexpr int noGraphicalSessionStatus = 3;

// The running executable's own file, links resolved; empty when the system does not say.
QString ownExecutable();

// Asked while a started program is awaited: a sentence once it is known that it will not answer
// (it could not be run, or it ended with a failure), nothing while it still may. A started copy
// that ended because another copy runs is no failure: that copy may still answer.
using Watch = std::function<std::optional<QString>()>;

// Starts the windowed program from the executable, in the background and detached: a session
// of its own, the home folder as working folder, nothing of the caller's but its environment.
Watch startInBackground(const QString& executable);

// Starts the program in the background unless a copy of it runs for this user (one holds the
// instance file, or the start lock in any of `folders`); a copy that runs is left alone, whatever
// it serves. `knownAnswer` tells at once what is known already of any copy, running or started
// (that it will not answer, and why): then nothing is started and the watch tells that. Without
// it, or when it tells nothing, a running copy is not watched.
Watch startUnlessRunning(const QString& instanceFile, const QStringList& folders,
                         const std::function<std::optional<QString>()>& knownAnswer = {});

} // namespace vantora::ProgramLauncher
