/*
 * Takes two windows over one account through a complete sign-in and sign-out against a fake
 * server. The first window's gate is worked step by step, welcome, e-mail, then code, and sign-out
 * is confirmed in the alert of the settings page. Both windows must then show a gate with a new
 * flow, and the server must have received a single DELETE. The helpers look up the gate and its
 * step at each use, because widgets are replaced as the flow moves on and the old ones are deleted
 * only later.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariantAnimation>

#include "account/AccountSession.h"
#include "account/SignInFlow.h"
#include "app/SettingsRouter.h"
#include "support/ScopedVariable.h"
#include "support/WaitUntil.h"
#include "ui/account/AccountGate.h"
#include "ui/account/CodeStep.h"
#include "ui/account/EmailStep.h"
#include "ui/account/SignInPanel.h"
#include "ui/account/WelcomeStep.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/CodeField.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/WideButton.h"
#include "ui/settings/AccountSettingsPage.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ScreenFactory.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using Step = SignInFlow::Step;

// The step a gate's panel shows; one it left is hidden at once, though deleted later.
QWidget* shownStep(const AccountGate& gate) {
    // isHidden() tells whether the step itself was hidden. isVisible() would also be false for the
    // current step while its window is not on screen.
    for (QWidget* step : gate.panel()->findChildren<QWidget*>(QStringLiteral("step"),
                                                              Qt::FindDirectChildrenOnly)) {
        if (!step->isHidden()) {
            return step;
        }
    }
    return nullptr;
}

// Null both when no step is shown and when the shown one is of another type, so it can serve
// directly as the condition of a wait.
template<typename StepView>
StepView* shown(const AccountGate& gate) {
    return qobject_cast<StepView*>(shownStep(gate));
}

// Null when the window has no gate, or one of another type.
AccountGate* gateOf(const MainWindow& window) {
    return qobject_cast<AccountGate*>(window.gate());
}

// Sends one key press per character, with the text but no key code and no release. The events go
// straight to the target, so it needs no focus.
void typeInto(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

// Signs in through the window's gate by e-mail and code, as a user does.
void signInThroughGate(MainWindow& window, AccountSession& account) {
    // A failed ASSERT in a helper returns from the helper alone; the test that called it carries
    // on.
    AccountGate* gate = gateOf(window);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return shown<WelcomeStep>(*gate) != nullptr; }));
    shown<WelcomeStep>(*gate)
        ->findChild<WideButton*>(QStringLiteral("continueWithEmail"))
        ->click();
    ASSERT_TRUE(test::waitUntil([&] { return shown<EmailStep>(*gate) != nullptr; }));
    // Fetched after the wait and used only until the code is sent, because the next step replaces
    // this one.
    auto* email = shown<EmailStep>(*gate);
    typeInto(email->field()->editor(), QStringLiteral("ann@example.com"));
    email->findChild<WideButton*>(QStringLiteral("sendCode"))->click();
    ASSERT_TRUE(test::waitUntil([&] { return shown<CodeStep>(*gate) != nullptr; }));
    // The complete code is enough: no button is clicked after it, and the sign-in is simply waited
    // for.
    shown<CodeStep>(*gate)->field()->input()->setText(QStringLiteral("123456"));
    ASSERT_TRUE(test::waitUntil([&] { return account.isSignedIn(); }));
}

// Signing out from the settings page, confirmed in its alert, leaves every window at a gate of
// its own from its first step (never the flow a gate ended on, its used code in the boxes), and
// tells the service once that this computer's device is gone.
TEST(SignOutTest, EveryWindowShowsANewGateFromItsFirstStepAndTheDeviceIsRemovedOnce) {
    // Declared before the fixture, so the variable is set by the time the services are built and
    // outlasts them.
    const test::ScopedVariable key("VantoraSupabasePublishableKey", "pk-test");
    // Without a kept device secret the account starts signed out, so the windows open on their
    // gates.
    test::ShellFixture fixture(false);
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    test::FakeHttpServer& server = fixture.server;
    // Valid for 7200 seconds from now, so it does not run out during the test. The same body
    // answers both the registration of the device and the request for a token.
    const QByteArray grant =
        QStringLiteral(R"({"accessToken":"g1","expiresAt":%1,"deviceSecret":"s1"})")
            .arg(QDateTime::currentSecsSinceEpoch() + 7200)
            .toUtf8();
    server.answer("POST", "/auth/v1/otp", FakeAnswer::json(200, "{}"));
    server.answer("POST", "/auth/v1/verify",
                  FakeAnswer::json(200, R"({"access_token":"a1","refresh_token":"r1",)"
                                        R"("expires_in":3600,"user":{"email":"ann@example.com"}})"));
    server.answer("POST", "/api/v1/devices", FakeAnswer::json(201, grant));
    server.answer("POST", "/api/v1/token", FakeAnswer::json(200, grant));
    server.answer("DELETE", "/api/v1/devices/*", FakeAnswer::text(204, {}));
    AccountSession& account = fixture.services->account();

    MainWindow first(*fixture.services);
    MainWindow second(*fixture.services);
    first.show();
    second.show();
    // The gate a window opens on shows its card at once.
    EXPECT_FALSE(gateOf(first)->cardMotion()->endValue().isValid());
    // Only the first window is worked; the second shares the account and has to follow it.
    signInThroughGate(first, account);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QWidget* settings = ScreenFactory::openSettings(*fixture.services, &first, SettingsTab::account);
    auto* page = settings->findChild<AccountSettingsPage*>();
    ASSERT_NE(page, nullptr);
    auto* signOut = page->findChild<PillButton*>(QStringLiteral("signOut"));
    ASSERT_NE(signOut, nullptr);
    // Asks whether the button would show if the page did, so the result does not depend on the
    // page being on screen.
    ASSERT_TRUE(signOut->isVisibleTo(page));
    signOut->click();
    // A guarded pointer, which turns null should the alert be deleted once it is answered.
    QPointer<AlertSheet> alert = page->findChild<AlertSheet*>();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->isVisible());
    // Chosen by its text among the alert's buttons; the button clicked above belongs to the page
    // and only opened the alert.
    QAbstractButton* confirm = nullptr;
    for (PillButton* button : alert->buttons()) {
        if (button->text() == QStringLiteral("Sign Out")) {
            confirm = button;
        }
    }
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    // Waits for the page as well as the account, since the page may catch up a moment after the
    // account has changed.
    ASSERT_TRUE(test::waitUntil([&] {
        return !account.isSignedIn() &&
               page->findChild<PillButton*>(QStringLiteral("signIn"))->isVisibleTo(page);
    }));
    // First lets the windows handle the sign-out, then deletes what they gave up: processEvents()
    // leaves deferred deletions pending, and an old gate's boxes should not linger into the
    // checks.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (MainWindow* window : {&first, &second}) {
        SCOPED_TRACE(window == &first ? "the window signed in from" : "the other window");
        AccountGate* gate = gateOf(*window);
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->isVisible());
        // Where the working window was, the card comes in.
        EXPECT_EQ(gate->cardMotion()->endValue().toDouble(), 1.0);
        ASSERT_NE(gate->flow(), nullptr);
        EXPECT_EQ(gate->flow()->step(), Step::Welcome);
        EXPECT_TRUE(gate->flow()->code().isEmpty());
        EXPECT_NE(shown<WelcomeStep>(*gate), nullptr);
        // The welcome step may have no code boxes at all, in which case this loop has nothing to
        // check.
        for (const CodeField* boxes : gate->findChildren<CodeField*>()) {
            EXPECT_TRUE(boxes->code().isEmpty());
        }
    }
    // Counted over all the requests received, so a second window reporting the same sign-out would
    // make it two.
    QList<test::ReceivedRequest> deletes;
    for (const test::ReceivedRequest& request : server.requests()) {
        if (request.method == "DELETE") {
            deletes.append(request);
        }
    }
    EXPECT_EQ(deletes.size(), 1);
    // Closed while the windows and services it was opened with still exist.
    settings->close();
}

} // namespace
} // namespace vantora
