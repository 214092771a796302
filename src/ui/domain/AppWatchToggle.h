#pragma once

#include <QPointer>

#include <qcorotask.h>

#include "tracking/WatchedApp.h"
#include "ui/kit/WatchToggle.h"

namespace vantora {

class WatchStore;
class WindowModel;

// The watch toggle of one app over the watch store and the window: shows whether the store
// watches the app, adds it through the store, and opens or stops watching it through the window,
// which may be absent.
class AppWatchToggle : public WatchToggle {
    Q_OBJECT

public:
    // What the control would file: the app as the caller knows it; addedAt is not read.
    using App = WatchedApp;

    AppWatchToggle(WatchStore& watch, WindowModel* window, App app, Style style,
                   QWidget* parent = nullptr);

private:
    void refresh();
    void startAdd();
    void open();
    void stop();
    static QCoro::Task<void> add(QPointer<AppWatchToggle> toggle, WatchStore* watch, App app);

    WatchStore& m_watch;
    QPointer<WindowModel> m_window;
    App m_app;
};

} // namespace vantora
