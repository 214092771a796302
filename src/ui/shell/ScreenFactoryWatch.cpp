/*
 * Builds the page of watched apps and the page of explorations, both from the window's context
 * alone and without further wiring.
 */
#include "ui/shell/ScreenFactory.h"

#include "ui/explore/ExploreView.h"
#include "ui/watch/WatchView.h"

// Watched apps and explorations.

namespace vantora {

QWidget* ScreenFactory::watchPage(ScreenContext context, QWidget* parent) {
    return new WatchView(context, parent);
}

QWidget* ScreenFactory::explorePage(ScreenContext context, QWidget* parent) {
    return new ExploreView(context, parent);
}

} // namespace vantora
