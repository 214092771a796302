#include "platform/DetachedProcess.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

namespace vantora::DetachedProcess {

namespace {

// Marks every descriptor from 3 up to be closed by exec; the kernel does it in one call, and
// older kernels get the loop up to the descriptor limit taken before the fork.
void closeOnExecFromThree(rlim_t limit) {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return;
    }
    for (rlim_t fd = 3; fd < limit; ++fd) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    }
}

} // namespace

std::optional<pid_t> start(const QString& executable, const QStringList& arguments,
                           const QString& folder) {
    if (executable.isEmpty() || arguments.isEmpty()) {
        return std::nullopt;
    }
    // Everything the child needs is made before the fork: between fork and exec it may only
    // make system calls.
    const QByteArray path = QFile::encodeName(executable);
    const QByteArray where = QFile::encodeName(folder);
    std::vector<QByteArray> words;
    words.reserve(static_cast<size_t>(arguments.size()));
    for (const QString& argument : arguments) {
        words.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    rlimit limit{};
    const rlim_t descriptors =
        ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
            ? std::min<rlim_t>(limit.rlim_cur, 1 << 20)
            : 1 << 16;
    // The child reports a failed exec through this pipe; a successful exec closes it empty.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (null > 2) {
                ::close(null);
            }
        }
        if (where.isEmpty() || ::chdir(where.constData()) != 0) {
            [[maybe_unused]] const int root = ::chdir("/");
        }
        closeOnExecFromThree(descriptors);
        ::execv(path.constData(), argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return pid;
}

} // namespace vantora::DetachedProcess
