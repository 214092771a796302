#include "ui/shell/ScreenFactory.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "ui/account/AccountChip.h"
#include "ui/settings/FeedbackLink.h"
#include "ui/settings/SettingsRouter.h"
#include "ui/shell/PlaceholderPage.h"
#include "ui/watch/WatchSwitcher.h"

namespace vantora {

QWidget* ScreenFactory::watchSwitcher(ScreenContext context, QWidget* parent) {
    return new WatchSwitcher(context, parent);
}

QWidget* ScreenFactory::feedbackLink(ScreenContext context, QWidget* parent) {
    return new FeedbackLink(context.window, &context.services.motion(), parent);
}

QWidget* ScreenFactory::accountChip(ScreenContext context, QWidget* parent) {
    AppServices* services = &context.services;
    const QPointer<QWidget> owner(parent);
    return new AccountChip(
        context.services.account(),
        [services, owner] {
            SettingsRouter::shared().setTab(SettingsTab::account);
            openSettings(*services, owner ? owner->window() : nullptr);
        },
        parent);
}

QWidget* ScreenFactory::openSettings(AppServices& services, QWidget* parent) {
    const QString name = QStringLiteral("vantora-settings-window");
    QWidget* settings = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A closed window waiting for deletion is not reused.
        if (window->objectName() == name && window->isVisible()) {
            settings = window;
        }
    }
    if (!settings) {
        settings = settingsWindow(services, parent);
        settings->setObjectName(name);
        settings->setWindowFlag(Qt::Window);
        settings->setAttribute(Qt::WA_DeleteOnClose);
    }
    settings->show();
    settings->raise();
    settings->activateWindow();
    return settings;
}

QDialog* ScreenFactory::placeholderSheet(const QString& title, QWidget* parent) {
    auto* sheet = new QDialog(parent);
    sheet->setWindowTitle(title);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(new PlaceholderPage(title, sheet));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, sheet);
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    layout->addWidget(buttons);
    sheet->resize(480, 320);
    return sheet;
}

} // namespace vantora
