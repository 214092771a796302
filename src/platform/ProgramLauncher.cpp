#include "platform/ProgramLauncher.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/SingleInstance.h"

namespace vantora::ProgramLauncher {

QString backgroundWord() {
    return QStringLiteral("--background");
}

QString ownExecutable() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool startInBackground(const QString& executable) {
    if (executable.isEmpty()) {
        return false;
    }
    QProcess process;
    process.setProgram(executable);
    process.setArguments({backgroundWord()});
    // A bridge's standard output is the assistant's protocol stream, and the assistant waits for
    // its end: the program must neither write into it nor hold it open.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

void startUnlessRunning(const QString& folder) {
    if (!SingleInstance::isRunning(folder)) {
        startInBackground(ownExecutable());
    }
}

} // namespace vantora::ProgramLauncher
