#pragma once

class QProcess;

namespace vantora::ChildProcess {

// Makes the process, once started, end when this program ends, also by a signal or a crash,
// which no destructor sees: the system sends it SIGTERM when its parent goes.
void endWithParent(QProcess& process);

} // namespace vantora::ChildProcess
