#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/shell/PlaceholderPage.h"

// Watched apps and explorations.

namespace vantora {

QWidget* ScreenFactory::watchPage(ScreenContext, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Watch"), parent);
}

QWidget* ScreenFactory::explorePage(ScreenContext, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Explore"), parent);
}

} // namespace vantora
