#pragma once

#include <optional>

#include <QString>

#include <qcorotask.h>

namespace vantora {

// The file panels and the file manager a screenshot save talks to. The window hands in the
// desktop's; tests hand in scripted answers. A panel answers the chosen path, or none when the
// user dismissed it.
class ScreenshotPanels {
public:
    virtual ~ScreenshotPanels() = default;
    // Proposed file name and message; the path of the file to write.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString proposedName, QString message) = 0;
    // Message; the folder in which to make the new folder.
    virtual QCoro::Task<std::optional<QString>> chooseFolder(QString message) = 0;
    // Shows the saved folder in the file manager.
    virtual void reveal(const QString& path) = 0;
};

} // namespace vantora
