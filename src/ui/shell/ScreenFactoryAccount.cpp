/*
 * Builds the screens around the account: the welcome page, the gate, the keyring wait, the sign-in
 * sheet, feedback and settings. Each call makes a new widget under the given parent and hands it
 * back without showing it. Requests that concern the window go from a screen's signal straight to
 * the window's model, while the account session is shared, so a sign-in begun elsewhere is picked
 * up here.
 */
#include "ui/shell/ScreenFactory.h"

#include <QDialog>
#include <QPointer>

#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "ui/account/AccountGate.h"
#include "ui/account/KeyringWaitPage.h"
#include "ui/account/SignInSheet.h"
#include "ui/account/WelcomePage.h"
#include "ui/settings/FeedbackSheet.h"
#include "ui/settings/SettingsWindow.h"

// Sign-in, the welcome page, feedback and settings.

namespace vantora {

QWidget* ScreenFactory::welcomePage(ScreenContext context, bool hasApps, QWidget* parent) {
    return new WelcomePage(context.window, hasApps, parent);
}

QWidget* ScreenFactory::accountGate(ScreenContext context, QWidget* parent, bool cardComesIn) {
    WindowModel* model = &context.window;
    auto* gate = new AccountGate(context, parent);
    if (cardComesIn) {
        gate->bringCardIn();
    }
    // The model is the receiver, so Qt drops the connection when the model is destroyed and the
    // raw pointer in the closure is not used after that.
    QObject::connect(gate, &AccountGate::addAppRequested, model,
                     [model](AddAppSource source, const std::optional<QString>& link) {
                         model->addAppWithLink(source, link);
                     });
    return gate;
}

QWidget* ScreenFactory::keyringWait(ScreenContext context, QWidget* parent) {
    return new KeyringWaitPage(context.services.account(), &context.services.motion(), parent);
}

QDialog* ScreenFactory::signInSheet(ScreenContext context, QWidget* parent) {
    AccountSession& account = context.services.account();
    // A flow already under way is kept, so opening the sheet again goes on with it instead of
    // starting over. This has to come before the sheet is built, since the sheet is handed the
    // flow.
    if (!account.signInFlow()) {
        account.beginSignIn(SignInFlow::Step::Welcome);
    }
    WindowModel* model = &context.window;
    auto* sheet = new SignInSheet(context, account.signInFlow(), parent);
    QObject::connect(sheet, &SignInSheet::addAppRequested, model,
                     [model](AddAppSource source, const std::optional<QString>& link) {
                         model->addAppWithLink(source, link);
                     });
    QObject::connect(sheet, &SignInSheet::appChosen, model,
                     [model](const std::shared_ptr<TrackedApp>& app) { model->selectOnPlan(app); });
    return sheet;
}

QDialog* ScreenFactory::feedbackSheet(ScreenContext context, QWidget* parent) {
    // With no kind set in the window's model, the sheet opens as a feature request.
    const FeedbackKind kind = context.window.feedback().value_or(FeedbackKind::Feature);
    return new FeedbackSheet(context.window, context.services.account(), kind, MailHandler(),
                             parent);
}

QWidget* ScreenFactory::settingsWindow(AppServices& services, QWidget* parent) {
    // Settings can still be open when the main window is destroyed; the QPointer is then null and
    // the request does nothing.
    const QPointer<QWidget> mainWindow = parent ? parent->window() : nullptr;
    auto* settings = new SettingsWindow(services, parent);
    QObject::connect(settings, &SettingsWindow::mainWindowRequested, settings, [mainWindow] {
        if (mainWindow) {
            // showNormal() brings the window back if it is minimised, which raise() and
            // activateWindow() alone would not do.
            mainWindow->showNormal();
            mainWindow->raise();
            mainWindow->activateWindow();
        }
    });
    return settings;
}

} // namespace vantora
