#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "app/RunTab.h"

namespace vantora {

class TrackedApp;
class UserDefaults;
class WindowModel;

// The seven values a main window keeps across restarts: what it showed, not how.
struct WindowState {
    std::optional<QString> selectedApp;
    std::optional<QString> section;
    bool inspector = true;
    bool exploring = false;
    std::optional<QString> exploration;
    bool watching = false;
    std::optional<QString> watched;

    bool operator==(const WindowState&) const = default;

    // What the model shows now, in stored form.
    static WindowState of(const WindowModel& model);
    // The values kept under the window's key prefix; absent keys read as the defaults.
    static WindowState load(const UserDefaults& defaults, const QString& prefix);
    // Writes the values that differ from previous; an absent optional removes its key.
    void save(UserDefaults& defaults, const QString& prefix, const WindowState& previous) const;
    // The app a restored window shows: the stored one, else the first.
    std::shared_ptr<TrackedApp> chosenApp(const QList<std::shared_ptr<TrackedApp>>& apps) const;
    // Whether a restored window opens on an app's page rather than an exploration or the watch
    // list.
    bool opensOnAppPage() const { return !exploring && !watching; }
    // The app page's section a restored window shows, when one was stored and still is listed.
    std::optional<RunTab> restoredSection() const;
    // Puts the stored values into a window that shows no app yet; a window already showing an
    // app keeps everything.
    void restore(WindowModel& model, const QList<std::shared_ptr<TrackedApp>>& apps) const;
};

} // namespace vantora
