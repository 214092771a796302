#pragma once

#include <functional>

#include <QString>

#include "app/ScreenContext.h"

class QMenu;
class QWidget;

namespace vantora {

// The context menu of an app in the app switcher: Get Info, Find Keywords…, the app's pages,
// its link and Remove. Every command finds the app by its id when chosen, so an app deleted
// meanwhile is left alone.
class AppMenu {
public:
    // close dismisses the switcher's list; the menu deletes itself once hidden.
    static QMenu* build(ScreenContext context, const QString& appId,
                        const std::function<void()>& close, QWidget* parent);
};

} // namespace vantora
