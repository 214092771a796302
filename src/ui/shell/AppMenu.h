#pragma once

#include <QMenu>
#include <QString>

#include "app/ScreenContext.h"

namespace vantora {

// The context menu of an app in the app switcher: Get Info, Find Keywords…, the app's pages,
// its link and Remove. Every command finds the app by its id when chosen, so an app deleted
// meanwhile is left alone. The menu deletes itself once hidden.
class AppMenu : public QMenu {
    Q_OBJECT

public:
    AppMenu(ScreenContext context, const QString& appId, QWidget* parent);

signals:
    // A command that takes the user away from the switcher was chosen, before it acts; the
    // switcher closes its list.
    void dismissRequested();
};

} // namespace vantora
