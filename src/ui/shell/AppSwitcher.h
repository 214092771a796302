#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "app/AppStatus.h"
#include "app/ScreenContext.h"
#include "ui/shell/SwitcherControl.h"

namespace vantora {

class ArtworkView;
class SwitcherButton;
class SwitcherList;
class TrackedApp;

// The button at the top of the sidebar naming the window's app, with its status; it opens the
// list of every tracked app, newest use first, to pick one, add one or reach an app's menu.
class AppSwitcher : public SwitcherControl {
    Q_OBJECT

public:
    AppSwitcher(ScreenContext context, QWidget* parent = nullptr);

    // The tracked apps in the sidebar's order.
    void setApps(const QList<std::shared_ptr<TrackedApp>>& apps);
    // Redraws the label from the window's app and the sessions' state.
    void refresh();


    // The status the sessions give the app now.
    std::optional<AppStatus> statusOf(const TrackedApp& app) const;

protected:
    SwitcherList* buildList() override;

private:

    ScreenContext m_context;
    QList<std::shared_ptr<TrackedApp>> m_apps;
    ArtworkView* m_artwork;
    std::optional<AppStatus> m_shownStatus;
};

} // namespace vantora
