/*
 * Makes the smaller parts that screens embed and brings the settings window forward. FactoryParts
 * lets one screen ask for another's parts through an interface, and its settings call leads back
 * to the factory, as does the account chip's, so both share the same search for an open window.
 */
#include "ui/shell/ScreenFactory.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "app/AppServices.h"
#include "ui/account/AccountChip.h"
#include "ui/settings/FeedbackLink.h"
#include "app/SettingsRouter.h"
#include "ui/settings/ConnectASCStep.h"
#include "ui/shell/FactoryParts.h"
#include "ui/watch/WatchSwitcher.h"

namespace vantora {

const ScreenParts& ScreenFactory::parts() {
    // Made on the first call and kept until the program ends, so references to it stay valid.
    static const FactoryParts parts;
    return parts;
}

QWidget* FactoryParts::openSettings(ScreenContext context, QWidget* parent,
                                    std::optional<SettingsTab> tab) const {
    return ScreenFactory::openSettings(context.services, parent, tab);
}

QWidget* FactoryParts::connectionStep(ScreenContext context, ConnectionLeads leads,
                                      QWidget* parent) const {
    auto* step = new ConnectASCStep(context.services.asc(), parent);
    // The step is also the context object, so both connections end when it is destroyed.
    QObject::connect(step, &ConnectASCStep::connected, step, std::move(leads.connected));
    QObject::connect(step, &ConnectASCStep::skipped, step, std::move(leads.skipped));
    return step;
}

QWidget* ScreenFactory::watchSwitcher(ScreenContext context, QWidget* parent) {
    return new WatchSwitcher(context, parent);
}

QWidget* ScreenFactory::feedbackLink(ScreenContext context, QWidget* parent) {
    return new FeedbackLink(context.window, &context.services.motion(), parent);
}

QWidget* ScreenFactory::accountChip(ScreenContext context, QWidget* parent) {
    AppServices* services = &context.services;
    // The top-level window is looked up at the click, not now, when the parent may not yet be
    // placed in it.
    const QPointer<QWidget> owner(parent);
    auto* chip = new AccountChip(context.services.account(), parent);
    // The chip has asked for the Account tab already.
    QObject::connect(chip, &AccountChip::settingsRequested, chip, [services, owner] {
        openSettings(*services, owner ? owner->window() : nullptr);
    });
    return chip;
}

QWidget* ScreenFactory::openSettings(AppServices& services, QWidget* parent,
                                     std::optional<SettingsTab> tab) {
    // The router is shared, so this also changes the tab for a window that is already open.
    // Without a tab, the router's present choice stands.
    if (tab) {
        SettingsRouter::shared().setTab(*tab);
    }
    const QString name = QStringLiteral("vantora-settings-window");
    QWidget* settings = nullptr;
    // The window is recognised by its object name among the top-level widgets. One that is found
    // keeps the parent it was made with; the parent given here counts only for a new one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A closed window waiting for deletion is not reused.
        if (window->objectName() == name && window->isVisible()) {
            settings = window;
        }
    }
    if (!settings) {
        settings = settingsWindow(services, parent);
        settings->setObjectName(name);
        // Without this flag a widget with a parent would be drawn inside it rather than as its own
        // window.
        settings->setWindowFlag(Qt::Window);
        settings->setAttribute(Qt::WA_DeleteOnClose);
    }
    settings->show();
    settings->raise();
    settings->activateWindow();
    return settings;
}

} // namespace vantora
