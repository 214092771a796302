/*
 * Builds the page of one app and the sheet that adds apps, passing the sheet what the window's
 * model holds about the pending request.
 */
#include "ui/shell/ScreenFactory.h"

#include <QDialog>
#include <QPointer>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "ui/apppage/AddAppSheet.h"
#include "ui/apppage/AppDetailView.h"
#include "app/SettingsRouter.h"

// The app's page and adding apps.

namespace vantora {

QWidget* ScreenFactory::appPage(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                QWidget* parent) {
    return new AppDetailView(context, std::move(app), parent);
}

QDialog* ScreenFactory::addAppSheet(ScreenContext context, QWidget* parent) {
    WindowModel& window = context.window;
    AppServices& services = context.services;
    QPointer<QWidget> owner(parent);
    // The link, source and app to watch are read from the model once, here, so they must be set
    // before the sheet is made.
    auto* sheet = new AddAppSheet(
        services, window, {window.pendingLink(), window.addAppSource(), window.addAppToWatch()},
        parent);
    // The closure refers to the services, which must outlive the sheet; the owner may go earlier
    // and then reads as null.
    QObject::connect(sheet, &AddAppSheet::openSettingsRequested, sheet, [&services, owner] {
        ScreenFactory::openSettings(services, owner, SettingsTab::appStoreConnect);
    });
    return sheet;
}

} // namespace vantora
