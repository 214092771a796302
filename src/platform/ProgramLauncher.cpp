/*
 * Starts a detached background copy of the program and hands back a watch to poll for its failure.
 * A start takes the known answer first, then looks for a running copy, and only then launches this
 * process's own executable. A launched copy's watch checks the process without waiting; the other
 * watches hold a fixed answer.
 */
#include "platform/ProgramLauncher.h"

#include <algorithm>
#include <memory>

#include <sys/wait.h>

#include <QDir>
#include <QFileInfo>

#include "platform/DetachedProcess.h"
#include "platform/GraphicalSession.h"
#include "platform/SingleInstance.h"

namespace vantora::ProgramLauncher {

namespace {

QString failedSentence() {
    return QStringLiteral("Vantora could not be started, or it ended before its MCP server "
                          "answered.");
}

// What the started process's end says; nothing while it runs or when it ended well.
struct StartedProcess {
    explicit StartedProcess(pid_t started)
        : pid(started) {}

    std::optional<QString> failure() {
        if (!reaped) {
            int status = 0;
            // Both a process still running (0) and an error (-1) give no verdict, and the next
            // call asks again.
            if (::waitpid(pid, &status, WNOHANG) != pid) {
                return std::nullopt;
            }
            // Once collected, the child cannot be waited for again and its pid may be reused, so
            // later calls return the kept verdict.
            reaped = true;
            if (WIFEXITED(status) && WEXITSTATUS(status) == noGraphicalSessionStatus) {
                verdict = GraphicalSession::missingSentence();
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                // Death by a signal lands here as well as a nonzero exit; status 0 leaves the
                // verdict empty.
                verdict = failedSentence();
            }
        }
        return verdict;
    }

    const pid_t pid;
    bool reaped = false;
    std::optional<QString> verdict;
};

} // namespace

QString backgroundWord() {
    return QStringLiteral("--background");
}

QString startedName() {
    return QStringLiteral("Vantora");
}

QString ownExecutable() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

Watch startInBackground(const QString& executable) {
    const std::optional<pid_t> pid = DetachedProcess::start(
        executable, {startedName(), backgroundWord()}, QDir::homePath());
    if (!pid) {
        return [] { return std::optional<QString>(failedSentence()); };
    }
    // Copies of the watch share this record, so whichever one reaps the process, the others still
    // learn the verdict.
    auto started = std::make_shared<StartedProcess>(*pid);
    return [started] { return started->failure(); };
}

Watch startUnlessRunning(const QString& instanceFile, const QStringList& folders,
                         const std::function<std::optional<QString>()>& knownAnswer) {
    // A program that will not answer once started is not started.
    if (std::optional<QString> verdict = knownAnswer ? knownAnswer() : std::nullopt) {
        return [verdict = std::move(verdict)] { return verdict; };
    }
    if (SingleInstance::holdsInstanceFile(instanceFile) ||
        std::any_of(folders.begin(), folders.end(), &SingleInstance::isRunning)) {
        return [] { return std::optional<QString>(); };
    }
    return startInBackground(ownExecutable());
}

} // namespace vantora::ProgramLauncher
