#include "platform/ChildProcess.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>

namespace vantora::ChildProcess {

void endWithParent(QProcess& process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        // Runs in the child between fork and exec, so only system calls. A parent that ended
        // before the request was made would never send the signal: the child ends at once.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(1);
        }
    });
}

} // namespace vantora::ChildProcess
