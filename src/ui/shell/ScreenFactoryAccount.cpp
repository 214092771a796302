#include "ui/shell/ScreenFactory.h"

#include <QDialog>

#include "ui/shell/PlaceholderPage.h"

// Sign-in, the welcome page, feedback and settings.

namespace vantora {

QWidget* ScreenFactory::welcomePage(ScreenContext, bool, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Vantora"), parent);
}

QWidget* ScreenFactory::accountGate(ScreenContext, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Sign In"), parent);
}

QDialog* ScreenFactory::signInSheet(ScreenContext, QWidget* parent) {
    return placeholderSheet(QStringLiteral("Sign In"), parent);
}

QDialog* ScreenFactory::feedbackSheet(ScreenContext, QWidget* parent) {
    return placeholderSheet(QStringLiteral("Feedback"), parent);
}

QWidget* ScreenFactory::settingsWindow(AppServices&, QWidget* parent) {
    return new PlaceholderPage(QStringLiteral("Settings"), parent);
}

} // namespace vantora
