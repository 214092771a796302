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

namespace {

SignInPanel::ConnectStep connectStepOf(AppServices& services) {
    return [&services](std::function<void()> connected, std::function<void()> skip,
                       QWidget* parent) {
        return ScreenFactory::connectStep(services, std::move(connected), std::move(skip), parent);
    };
}

} // namespace

QWidget* ScreenFactory::welcomePage(ScreenContext context, bool hasApps, QWidget* parent) {
    return new WelcomePage(context.window, hasApps, parent);
}

QWidget* ScreenFactory::accountGate(ScreenContext context, QWidget* parent) {
    WindowModel* model = &context.window;
    return new AccountGate(
        context.services,
        [model](AddAppSource source, std::optional<QString> link) {
            model->addAppWithLink(source, std::move(link));
        },
        connectStepOf(context.services), parent);
}

QWidget* ScreenFactory::keyringWait(ScreenContext context, QWidget* parent) {
    return new KeyringWaitPage(context.services.account(), &context.services.motion(), parent);
}

QDialog* ScreenFactory::signInSheet(ScreenContext context, QWidget* parent) {
    AccountSession& account = context.services.account();
    if (!account.signInFlow()) {
        account.beginSignIn(SignInFlow::Step::Welcome);
    }
    WindowModel* model = &context.window;
    return new SignInSheet(
        context.services, account.signInFlow(),
        [model](AddAppSource source, std::optional<QString> link) {
            model->addAppWithLink(source, std::move(link));
        },
        [model](std::shared_ptr<TrackedApp> app) { model->selectOnPlan(std::move(app)); },
        connectStepOf(context.services), parent);
}

QDialog* ScreenFactory::feedbackSheet(ScreenContext context, QWidget* parent) {
    const FeedbackKind kind = context.window.feedback().value_or(FeedbackKind::Feature);
    return new FeedbackSheet(context.window, context.services.account(), kind, MailHandler(),
                             parent);
}

QWidget* ScreenFactory::settingsWindow(AppServices& services, QWidget* parent) {
    const QPointer<QWidget> mainWindow = parent ? parent->window() : nullptr;
    return new SettingsWindow(
        services,
        [mainWindow] {
            if (mainWindow) {
                mainWindow->showNormal();
                mainWindow->raise();
                mainWindow->activateWindow();
            }
        },
        parent);
}

} // namespace vantora
