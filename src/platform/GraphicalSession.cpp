#include "platform/GraphicalSession.h"

#include <QFileInfo>
#include <QtGlobal>

namespace vantora::GraphicalSession {

bool found(const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("-platform")) ||
        arguments.contains(QStringLiteral("--platform"))) {
        return true;
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name)) {
            return true;
        }
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/wayland-0"));
}

QString missingSentence() {
    return QStringLiteral("Vantora could not start: no graphical session was found. Start it "
                          "inside your desktop session.");
}

} // namespace vantora::GraphicalSession
