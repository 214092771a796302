#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <qcorotask.h>

namespace vantora {

// The file panels and the file manager a screenshot save talks to. The window hands in real
// dialogs; tests hand in scripted answers. A panel answers the chosen path, or none when the
// user dismissed it.
struct ScreenshotPanels {
    // Proposed file name and message; the path of the file to write.
    std::function<QCoro::Task<std::optional<QString>>(QString proposedName, QString message)>
        saveFile;
    // Message; the folder in which to make the new folder.
    std::function<QCoro::Task<std::optional<QString>>(QString message)> chooseFolder;
    // Shows the saved folder in the file manager.
    std::function<void(QString path)> reveal;
};

} // namespace vantora
