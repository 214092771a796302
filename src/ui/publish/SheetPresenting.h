#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/ScreenContext.h"

class QWidget;

namespace vantora {

class TrackedApp;

// What the review and the options presenters share: finding the request's app among the
// tracked ones and bringing it forward for an assistant.
namespace SheetPresenting {

// The tracked app with exactly this App Store id, or null.
std::shared_ptr<TrackedApp> findApp(const ScreenContext& context, const QString& appId);
// Switches the app to the storefront when it has a run there, opens it on its Plan tab and
// raises the window; an app that is gone only raises the window.
void bringForward(const ScreenContext& context, QWidget* window, const QString& appId,
                  const std::optional<QString>& storefront);

} // namespace SheetPresenting

} // namespace vantora
