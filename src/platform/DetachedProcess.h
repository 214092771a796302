#pragma once

#include <optional>

#include <sys/types.h>

#include <QString>
#include <QStringList>

namespace vantora::DetachedProcess {

// Starts the executable as a process of its own: in a new session, in the given folder, with
// standard input, output and error on /dev/null and no other descriptor of ours, so a caller's
// pipe sees its end and a mounted folder is not kept busy. `arguments` starts with the name the
// process is started by. Returns the process id, or nothing when it could not be run. The caller
// reaps the process (waitpid) or lets it be reaped when the caller ends.
std::optional<pid_t> start(const QString& executable, const QStringList& arguments,
                           const QString& folder);

} // namespace vantora::DetachedProcess
