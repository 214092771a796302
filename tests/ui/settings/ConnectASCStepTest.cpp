/*
 * Drives the App Store Connect step through its real widgets, with a fake HTTP server and an
 * in-memory store behind it. The fixture builds one AppServices, and a test passes its ASC session
 * to the steps it creates, so a key connected through one step is already there for a later step
 * on the same session. Key files are written to a temporary folder and reach the form through the
 * file dialog or through a direct import call. Work that needs the event loop is awaited with
 * waitUntil or runTask before its outcome is read.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/persistence/ModelContainer.h"
#include "reports/ASCSession.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestKeys.h"
#include "support/WaitUntil.h"
#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/Chip.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/ConnectASCStep.h"
#include "ui/kit/CrossFade.h"
#include "ui/settings/KeyDropZone.h"
#include "ui/settings/KeyEntryForm.h"

namespace vantora {
namespace {

using test::FakeAnswer;

// Both tests that connect type this in; the form enables Connect only once an issuer has joined
// the key and its ID.
const QString connectStepIssuer = QStringLiteral("69a6de7f-0000-4000-8000-000000000001");

class ConnectASCStepTest : public ::testing::Test {
protected:
    ConnectASCStepTest() {
        // Qt's own file dialog, as a desktop without a native one gives it.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // The tests expect a connection to succeed with no apps in the account and with any report
        // request answered by 422.
        server.answer("GET", "/v1/apps", FakeAnswer::json(200, R"({"data":[]})"));
        server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
        // One fake server stands behind all three endpoints, so answers are told apart by method
        // and path alone.
        services = std::make_unique<AppServices>(
            ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
            AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()});
    }

    // The name matters as much as the content, because the form takes the key ID from it:
    // AuthKey_ABC123XYZ.p8 gives ABC123XYZ. The file is flushed and closed when QFile goes out of
    // scope, before the caller gets the path.
    QString writeKey(const QString& name) {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(test::makeEcKeyPem().toUtf8());
        return path;
    }

    // Picks the file through the drop zone's "Choose File…" and the dialog it opens.
    static void chooseThroughDialog(ConnectASCStep& step, const QString& path) {
        PillButton* choose = nullptr;
        // The button is found by its words, and a loaded zone says "Replace…" instead, so this
        // helper works only while no key is loaded.
        for (auto* button : test::child<KeyDropZone>(step)->findChildren<PillButton*>()) {
            if (button->text() == QStringLiteral("Choose File…")) {
                choose = button;
            }
        }
        // A failed ASSERT leaves only this helper, which has to return void for it; the calling
        // test carries on to its own wait for the key.
        ASSERT_NE(choose, nullptr);
        QTest::mouseClick(choose, Qt::LeftButton);
        QFileDialog* dialog = nullptr;
        // The dialog may come up only after the click has returned, so it is looked up afresh on
        // each poll; the last lookup stays in the pointer for the lines below.
        ASSERT_TRUE(test::waitUntil([&] {
            dialog = step.window()->findChild<QFileDialog*>();
            return dialog && dialog->isVisible();
        }));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog) ||
                    QApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        // The file is picked in Qt's own dialog, which reports it only through its result.
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    }

    // Whether the step shows its "connected" page rather than the key form.
    static bool showsConfirmation(const ConnectASCStep& step) {
        // isHidden() reads the page's own flag, so the answer does not depend on the window being
        // on screen. A step without such a page counts as not confirming.
        const auto* confirmation = step.findChild<QWidget*>(QStringLiteral("confirmation"));
        return confirmation && !confirmation->isHidden();
    }

    // Hidden labels are included, at any depth, so a match proves that a label holds the words,
    // not that a user can see them.
    static QStringList labelTexts(const QWidget& root) {
        QStringList texts;
        for (const auto* label : root.findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        return texts;
    }

    QTemporaryDir folder;
    test::FakeHttpServer server;
    // Declared after the server so that it is destroyed first, while the server it talks to still
    // exists.
    std::unique_ptr<AppServices> services;
};

TEST_F(ConnectASCStepTest, FormAsksForAnAdminKeyInItsOwnWords) {
    ConnectASCStep step(services->asc());
    // The room the sign-in sheet gives its steps.
    step.resize(840, 514);
    step.show();
    const QString all = labelTexts(step).join(QLatin1Char('\n'));
    // The asterisks and backticks are expected as they stand, because text() returns the words
    // with their marks.
    for (const char* text :
         {"Connect App Store Connect", "Create the key",
          "Vantora reads your live title, subtitle and keyword field for every language, and "
          "later your search performance, with an API key you create.",
          "pick **Admin**, the only role that can set up performance reports.",
          "You get `AuthKey_…p8`, and Apple lets you download it only once.",
          "Copy the **Issuer ID** shown above the list of keys.", "Filled from the file name",
          "Shown above your team keys"}) {
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_FALSE(all.contains(QStringLiteral("App Manager")));
    const auto chips = step.findChildren<Chip*>();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips.first()->look().text, "Recommended");
    const auto* link = step.findChild<LinkButton*>("openStoreConnect");
    const auto* skip = step.findChild<PillButton*>("skipKey");
    ASSERT_TRUE(link && skip);
    EXPECT_EQ(link->text(), "Open App Store Connect");
    EXPECT_EQ(link->trailingSymbol(), "arrow.up.forward.square");
    EXPECT_EQ(skip->text(), QStringLiteral("Skip, I’ll add an app by link"));
    // The key column sits beside the instructions, inside the step.
    QWidget* zone = step.findChild<KeyDropZone*>();
    // The zone's geometry() would be relative to its own parent, so its corner is mapped into the
    // step first. Its left edge must then lie at 40 + 290 + 24 = 354 or further right.
    const QRect zoneRect(zone->mapTo(&step, QPoint(0, 0)), zone->size());
    EXPECT_TRUE(step.rect().contains(zoneRect));
    EXPECT_GE(zoneRect.left(), 40 + 290 + 24);
    EXPECT_FALSE(test::child<KeyEntryForm>(step)->connectButton()->isEnabled());
    test::saveShots(step, "first-run-asc-form");
}

TEST_F(ConnectASCStepTest, ChosenKeyFileFillsTheFormAndConnectMovesOnAtOnce) {
    int connectedCalls = 0;
    // Both flags start at the opposite of what is expected below, so a handler that never ran
    // cannot pass for a good result.
    bool workingWhenConnected = false;
    bool confirmationWhenConnected = true;
    ConnectASCStep step(services->asc());
    QObject::connect(&step, &ConnectASCStep::connected, [&] {
        ++connectedCalls;
        // Read inside the signal, where nothing may throw: a missing form reads as not working.
        const KeyEntryForm* form = step.findChild<KeyEntryForm*>();
        workingWhenConnected = form != nullptr && form->isWorking();
        confirmationWhenConnected = showsConfirmation(step);
    });
    step.resize(840, 514);
    step.show();

    chooseThroughDialog(step, writeKey(QStringLiteral("AuthKey_ABC123XYZ.p8")));
    KeyEntryForm* form = step.findChild<KeyEntryForm*>();
    // The dialog's result is read in asynchronously; the phase and the key ID are only worth
    // checking once the key has arrived.
    ASSERT_TRUE(test::waitUntil([form] { return form->pem().has_value(); }));
    EXPECT_EQ(test::child<KeyDropZone>(form)->phase(), KeyDropZone::Phase::loaded);
    EXPECT_EQ(test::child<InputField>(form, "keyID")->text(), "ABC123XYZ");
    // Key and key ID alone are not enough: the issuer is still empty.
    EXPECT_FALSE(form->connectButton()->isEnabled());

    QTest::keyClicks(test::child<InputField>(form, "issuerID")->editor(), connectStepIssuer);
    ASSERT_TRUE(form->connectButton()->isEnabled());
    // The picture is of the loaded look, once the idle one has dissolved.
    const CrossFade& fade = test::child<KeyDropZone>(form)->fade();
    ASSERT_TRUE(test::waitUntil([&fade] { return fade.picture() == nullptr; }));
    test::saveShots(step, "first-run-asc-loaded");
    QTest::mouseClick(form->connectButton(), Qt::LeftButton);
    // Read before the event loop runs again, while the connection is still under way; skipping is
    // locked for that time too.
    EXPECT_TRUE(form->isWorking());
    EXPECT_FALSE(test::child<PillButton>(step, "skipKey")->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return connectedCalls > 0; }));
    // The wait ends at the first signal, so the exact count is checked apart from it. The signal
    // must come while the form still works and before any confirmation page shows.
    EXPECT_EQ(connectedCalls, 1);
    EXPECT_TRUE(workingWhenConnected);
    EXPECT_FALSE(confirmationWhenConnected);
    ASSERT_TRUE(services->asc().isConnected());
    EXPECT_EQ(services->asc().credentials()->keyID, "ABC123XYZ");
    EXPECT_EQ(services->asc().credentials()->kind, ASCKeyKind::team);
    // The fields keep what was read and typed.
    EXPECT_TRUE(form->pem().has_value());
    EXPECT_EQ(test::child<InputField>(form, "issuerID")->text(), connectStepIssuer);
}

TEST_F(ConnectASCStepTest, StoredKeyShowsItsLineAndAnotherKeyForgetsIt) {
    // This step serves only to put a key into the shared session; it imports and connects by
    // direct calls, without the dialog.
    ConnectASCStep first(services->asc());
    first.show();
    const QString key = writeKey(QStringLiteral("AuthKey_KEY1.p8"));
    auto* firstForm = first.findChild<KeyEntryForm*>();
    ASSERT_NE(firstForm, nullptr);
    test::runTask(firstForm->importKeyFile(QUrl::fromLocalFile(key)));
    QTest::keyClicks(test::child<InputField>(firstForm, "issuerID")->editor(), connectStepIssuer);
    test::runTask(firstForm->connectKey());
    ASSERT_TRUE(services->asc().isConnected()) << firstForm->errorText().toStdString();

    ConnectASCStep step(services->asc());
    // Spying starts before the step is shown, so the single count further down also proves that
    // opening on a stored key does not emit connected by itself.
    const QSignalSpy connected(&step, &ConnectASCStep::connected);
    step.resize(840, 514);
    step.show();
    ASSERT_TRUE(showsConfirmation(step));
    auto* form = step.findChild<KeyEntryForm*>();
    auto* proceed = step.findChild<WideButton*>("continueWithKey");
    auto* another = step.findChild<QAbstractButton*>("useAnotherKey");
    ASSERT_TRUE(form && proceed && another);
    EXPECT_TRUE(proceed->isVisible());
    EXPECT_TRUE(form->isHidden() || !form->isVisible());
    // The line joins the key's kind and its ID, here KEY1 from AuthKey_KEY1.p8.
    EXPECT_EQ(test::child<KitLabel>(step, "keyLine")->text(), "Team key KEY1");
    EXPECT_TRUE(labelTexts(step).contains("Team key KEY1"));
    EXPECT_EQ(another->text(), "Use Another Key");
    test::saveShots(step, "first-run-asc-connected");

    // Return is the confirmation's default action.
    QApplication::setActiveWindow(&step);
    proceed->setFocus();
    QTest::keyClick(proceed, Qt::Key_Return);
    EXPECT_EQ(connected.count(), 1);

    // Forgetting takes effect within the click, so nothing is awaited: the session is disconnected
    // and the form returns with its key ID empty.
    QTest::mouseClick(another, Qt::LeftButton);
    EXPECT_FALSE(services->asc().isConnected());
    EXPECT_FALSE(showsConfirmation(step));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(test::child<InputField>(form, "keyID")->text().isEmpty());
}

} // namespace
} // namespace vantora
