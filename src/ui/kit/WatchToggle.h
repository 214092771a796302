#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include "tracking/WatchedApp.h"

namespace vantora {

class MiniSpinner;
class PillButton;
class WatchStore;
class WindowModel;

// Whether another developer's app is watched, with one press to start watching it, and, once
// watched, a way to open its page or stop watching it. Adding goes through the store; opening
// and stopping through the window, which may be absent.
class WatchToggle : public QWidget {
    Q_OBJECT

public:
    enum class Style { row, inspector };
    // What the control would file: the app as the caller knows it; addedAt is not read.
    using App = WatchedApp;

    WatchToggle(WatchStore& watch, WindowModel* window, App app, Style style,
                QWidget* parent = nullptr);

    QString key() const;
    bool isAdding() const { return m_adding; }
    // The button shown now: "Watch" or "Watching".
    PillButton* shownButton() const;
    // The watched form's menu (inspector style).
    void showMenu();

private:
    void refresh();
    void press();
    void startAdd();
    static QCoro::Task<void> add(QPointer<WatchToggle> toggle, WatchStore* watch, App app);

    WatchStore& m_watch;
    QPointer<WindowModel> m_window;
    App m_app;
    Style m_style;
    bool m_adding = false;
    PillButton* m_watchButton;
    MiniSpinner* m_spinner;
    PillButton* m_watchingButton;
};

} // namespace vantora
