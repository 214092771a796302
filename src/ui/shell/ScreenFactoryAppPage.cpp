#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/shell/PlaceholderPage.h"

// The app's page and adding apps.

namespace vantora {

QWidget* ScreenFactory::appPage(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("App"), parent);
}

QDialog* ScreenFactory::addAppSheet(ScreenContext, QWidget* parent) {
    return placeholderSheet(QStringLiteral("Add App"), parent);
}

QDialog* ScreenFactory::appInfoSheet(ScreenContext, std::shared_ptr<TrackedApp>, QWidget* parent) {
    return placeholderSheet(QStringLiteral("Get Info"), parent);
}

} // namespace vantora
