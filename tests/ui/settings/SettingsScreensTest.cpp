/*
 * Drives the settings screens with simulated clicks and keys, then compares what the widgets show
 * with what the services, the stored defaults and the clipboard hold. The fixture's tests run on a
 * real AppServices whose endpoints all lead to a local fake server, so a test scripts a reply
 * first, triggers the request next and reads the page last. Coroutines are run to their end with
 * runTask, except where a page has to be seen halfway through one. Positions and sizes are only
 * compared after the widget has been shown and laid out. The settings router, the clipboard, the
 * working directory and HOME belong to the whole process, so what one test leaves in them reaches
 * the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QTest>

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "assistant/MCPHost.h"
#include "model/MemoryStore.h"
#include "model/TrackedApp.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestKeys.h"
#include "support/WaitUntil.h"
#include "support/ui/Child.h"
#include "support/ui/OpenedLinks.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/AnywhereWrapLabel.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/settings/ASCSettingsPage.h"
#include "ui/settings/ASCReportSection.h"
#include "ui/settings/AnalysisSettingsPage.h"
#include "ui/settings/FeedbackLink.h"
#include "ui/settings/FeedbackSheet.h"
#include "ui/settings/IntegrationsPage.h"
#include "ui/domain/MCPStatusDotView.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/settings/KeyDropZone.h"
#include "ui/settings/KeyEntryForm.h"
#include "ui/settings/KeyFileImport.h"
#include "ui/settings/PublishHistoryRow.h"
#include "ui/domain/PublishHistoryTexts.h"
#include "app/SettingsRouter.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/SnippetView.h"
#include "ui/settings/IntegrationSnippets.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::runTask;

// Reports whether the condition came true, so callers wrap it in an assertion; a wait that gives
// up then fails at the calling line instead of letting the test go on with half-finished state.
bool settingsWaitUntil(const std::function<bool()>& condition) {
    return test::waitUntil(condition);
}

// Gives each test its own folder, server and services, so keys, stored defaults and tracked apps
// do not carry over from one test to another. What is process-wide, such as
// SettingsRouter::shared() and the clipboard, is not reset here.
class SettingsScreensTest : public ::testing::Test {
protected:
    SettingsScreensTest() {
        // An empty app list with status 200 is enough for a key to count as accepted. Tests that
        // need a refusal, a delay or real apps answer the same route again, and the later answer
        // replaces this one.
        server.answer("GET", "/v1/apps", FakeAnswer::json(200, R"({"data":[]})"));
        server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
        // All three endpoints get the same base URL, which is why a test can look for an App Store
        // "/lookup" request on the same server that plays App Store Connect. This has to happen in
        // the constructor body or later, once the server can tell its URL.
        services = std::make_unique<AppServices>(
            ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
            AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()});
    }

    // Writes the bytes into the test's folder and returns the full path. The QFile is closed by
    // its destructor on return, so the content is flushed before a caller hands the path to an
    // import. Writing the same name twice replaces the content, because WriteOnly truncates.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // The order of these three members matters: they are destroyed from the bottom up, so the
    // services go first, while the server they talk to and the folder that holds the key files
    // still exist. The folder removes itself and its files last.
    QTemporaryDir folder;
    test::FakeHttpServer server;
    std::unique_ptr<AppServices> services;
};

// Checks the import against files that differ in one respect at a time: name, kind, size or
// content. The pipe has no writer, and opening such a pipe for reading in the ordinary blocking
// way waits for one, so an import that opened it before looking at its kind would hang here rather
// than fail.
TEST_F(SettingsScreensTest, KeyFilesAreReadOnlyWhenSmallRegularAndText) {
    const QByteArray key = test::makeEcKeyPem().toUtf8();
    ::mkfifo(folder.filePath("AuthKey_PIPE.p8").toLocal8Bit().constData(), 0600);
    QDir(folder.path()).mkdir("AuthKey_DIR.p8");
    // One file and what the import must make of it. An accepted file may still have no keyID: the
    // ID comes from the file name, and a name in another form only means that the user has to type
    // it.
    struct Case {
        QUrl url;
        bool accepted;
        std::optional<QString> keyID;
    };
    // The first three differ only in name: "AuthKey_ABC123.p8" yields ABC123, while a lower-case
    // prefix or a hyphen in the ID yields none, though the key itself is taken. The "BIG" file
    // holds a valid key followed by maximumBytes line feeds, so it exceeds the limit by exactly
    // the key's length, and only its size can be the reason to refuse it.
    const Case cases[] = {
        {QUrl::fromLocalFile(writeFile("AuthKey_ABC123.p8", "\n  " + key + "\n")), true,
         QStringLiteral("ABC123")},
        {QUrl::fromLocalFile(writeFile("authkey_ABC123.p8", key)), true, std::nullopt},
        {QUrl::fromLocalFile(writeFile("AuthKey_A-B.p8", key)), true, std::nullopt},
        {QUrl::fromLocalFile(folder.filePath("AuthKey_DIR.p8")), false, std::nullopt},
        {QUrl::fromLocalFile(folder.filePath("AuthKey_PIPE.p8")), false, std::nullopt},
        {QUrl::fromLocalFile(writeFile("AuthKey_BIN.p8", key + QByteArray(3, '\0'))), false,
         std::nullopt},
        {QUrl::fromLocalFile(
             writeFile("AuthKey_BIG.p8", key + QByteArray(KeyFileImport::maximumBytes, '\n'))),
         false, std::nullopt},
        {QUrl::fromLocalFile(writeFile("AuthKey_TXT.p8", "not a key")), false, std::nullopt},
        {QUrl::fromLocalFile(folder.filePath("AuthKey_MISSING.p8")), false, std::nullopt},
        {QUrl("https://example.com/AuthKey_WEB.p8"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const KeyFileImport::Outcome outcome = runTask(KeyFileImport::import(c.url));
        // An assertion rather than an expectation, because the lines below dereference
        // outcome.loaded, which is only allowed when it holds a value.
        ASSERT_EQ(outcome.loaded.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(outcome.loaded->keyID, c.keyID);
            EXPECT_TRUE(outcome.loaded->pem.contains("PRIVATE KEY"));
        } else {
            // Every refused case gets the same sentence, whether the file is missing, too big,
            // binary, remote or simply not a key, so the message cannot be used to tell these
            // cases apart.
            EXPECT_EQ(outcome.error, KeyFileImport::rejectionSentence());
        }
    }
    // A good key as read keeps its surrounding blank lines.
    const auto padded =
        runTask(KeyFileImport::import(QUrl::fromLocalFile(folder.filePath("AuthKey_ABC123.p8"))));
    EXPECT_TRUE(padded.loaded->pem.startsWith("\n  "));
}

// Covers two rules: the Disconnect button is off while a connect is running, and pressing it opens
// a question whose initial choice keeps the key. The steps build on each other, since the second
// key replaces the first only if the first connect went through.
TEST_F(SettingsScreensTest, DisconnectWaitsForARunningConnect) {
    const QString key = writeFile("AuthKey_KEY1.p8", test::makeEcKeyPem().toUtf8());
    ASCSettingsPage page(services->asc(), services->analysis().appInfo(), services->artwork());
    auto* form = page.findChild<KeyEntryForm*>();
    auto* disconnectKey = page.findChild<QAbstractButton*>("disconnectKey");
    ASSERT_TRUE(form && disconnectKey);
    // Importing fills the Key ID field from the file name, here "AuthKey_KEY1.p8" gives KEY1. The
    // issuer ID is not in the file, so it has to be typed before connecting.
    runTask(form->importKeyFile(QUrl::fromLocalFile(key)));
    EXPECT_EQ(test::child<KeyDropZone>(form)->phase(), KeyDropZone::Phase::loaded);
    EXPECT_EQ(test::child<InputField>(form, "keyID")->text(), "KEY1");
    test::saveShots(page, "settings-connect-loaded");
    QTest::keyClicks(test::child<InputField>(form, "issuerID")->editor(),
                     "69a6de7f-0000-4000-8000-000000000001");
    runTask(form->connectKey());
    ASSERT_TRUE(services->asc().isConnected()) << form->errorText().toStdString();
    EXPECT_TRUE(disconnectKey->isEnabled());
    test::saveShots(page, "settings-connect-connected");

    // A second key is being connected (App Store Connect answers slowly): no disconnect now.
    FakeAnswer slow = FakeAnswer::json(200, R"({"data":[]})");
    // The delay makes a stretch of time in which the connect has started and has no answer yet.
    // With an immediate answer the checks on isWorking() and the disabled button would depend on
    // timing.
    slow.delayMs = 300;
    server.answer("GET", "/v1/apps", slow);
    // Only the file is replaced here. The issuer ID is not typed again, so the second connect has
    // to manage with what the first one left behind.
    runTask(form->importKeyFile(
        QUrl::fromLocalFile(writeFile("AuthKey_KEY2.p8", test::makeEcKeyPem().toUtf8()))));
    bool done = false;
    const std::function finish = [&done] {
        done = true;
    };
    // The form and the callback come in as parameters because a coroutine copies its parameters
    // into its own frame, where they outlast every suspension. Captures would stay in the lambda
    // object and be valid only as long as that object is.
    auto connecting = [](KeyEntryForm* f, std::function<void()> end) -> QCoro::Task<void> {
        co_await f->connectKey();
        end();
    };
    // A QCoro task starts running when it is called, so connectKey() has already gone as far as
    // its first suspension when this line is done. That is why isWorking() can be checked next
    // without turning the event loop. Using runTask here would only return after the connect had
    // ended.
    auto running = connecting(form, finish);
    ASSERT_TRUE(form->isWorking());
    EXPECT_FALSE(disconnectKey->isEnabled());
    ASSERT_TRUE(settingsWaitUntil([&done] { return done; }));
    EXPECT_TRUE(disconnectKey->isEnabled());
    // The new key has taken the place of the old one, without a disconnect in between.
    EXPECT_EQ(services->asc().credentials()->keyID, "KEY2");

    // Disconnect, pressed from the keyboard with Return and with Space, asks first; Return at
    // once is Cancel's on a question that destroys and keeps the key; Tab to Disconnect and
    // Return there presses it.
    const auto question = [&page, disconnectKey](Qt::Key key) -> AlertSheet* {
        QApplication::setActiveWindow(disconnectKey->window());
        disconnectKey->setFocus(Qt::TabFocusReason);
        QTest::keyClick(disconnectKey, key);
        AlertSheet* shown = nullptr;
        for (AlertSheet* sheet : page.findChildren<AlertSheet*>()) {
            shown = sheet->isVisible() ? sheet : shown;
        }
        return shown;
    };
    AlertSheet* sheet = question(Qt::Key_Return);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Disconnect App Store Connect?");
    EXPECT_TRUE(sheet->message().startsWith("Vantora removes the key from the system keyring"));
    test::saveShots(*sheet, "settings-disconnect-confirmation");
    // The key goes to the widget that has the focus inside the sheet, as it would from a keyboard,
    // and to the sheet itself when none has. Either way Return must end in Cancel.
    QTest::keyClick(sheet->focusWidget() != nullptr ? sheet->focusWidget() : sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(services->asc().isConnected());
    // Deferred deletions are not carried out by ordinary event processing at this level, so they
    // are delivered by hand. From here on the old sheet pointer may be dangling and must not be
    // used until the next line assigns it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sheet = question(Qt::Key_Space);
    ASSERT_NE(sheet, nullptr);
    QApplication::setActiveWindow(sheet);
    ASSERT_NE(sheet->focusWidget(), nullptr);
    // The focus starts on Cancel, and one Tab leads to Disconnect. Both texts are checked before
    // the next key is sent, since a changed button order would otherwise make Return press the
    // wrong one.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(sheet->focusWidget())->text(), "Cancel");
    QTest::keyClick(sheet->focusWidget(), Qt::Key_Tab);
    ASSERT_NE(sheet->focusWidget(), nullptr);
    ASSERT_EQ(qobject_cast<QAbstractButton*>(sheet->focusWidget())->text(), "Disconnect");
    QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(services->asc().isConnected());
}

// A refused connect says why on the danger status line above Connect, and keeps what was
// entered for another try.
TEST_F(SettingsScreensTest, ARefusedKeySaysWhyAboveConnect) {
    // Replaces the fixture's accepting answer before the page exists, so the first connect already
    // meets the 401.
    server.answer("GET", "/v1/apps", FakeAnswer::json(401, "{}"));
    ASCSettingsPage page(services->asc(), services->analysis().appInfo(), services->artwork());
    auto* form = test::child<KeyEntryForm>(page);
    auto* line = test::child<StatusLine>(form, "keyError");
    EXPECT_TRUE(line->isHidden());
    // The IDs are typed in the fixed-pitch font at 12 pixels on this page.
    for (const char* field : {"keyID", "issuerID"}) {
        EXPECT_EQ(test::child<InputField>(form, field)->editor()->font().pixelSize(), 12) << field;
    }
    runTask(form->importKeyFile(
        QUrl::fromLocalFile(writeFile("AuthKey_ABC123XYZ.p8", test::makeEcKeyPem().toUtf8()))));
    QTest::keyClicks(test::child<InputField>(form, "issuerID")->editor(),
                     "69a6de7f-0000-4000-8000-000000000001");
    runTask(form->connectKey());
    ASSERT_FALSE(services->asc().isConnected());
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->symbol(), "xmark.circle");
    EXPECT_EQ(line->text(), form->errorText());
    EXPECT_TRUE(line->text().startsWith("Apple did not accept this key.")) << line->text().toStdString();
    // After a refusal the file is still loaded and Connect is still enabled, so the user can
    // correct an ID and try again without choosing the file a second time.
    EXPECT_EQ(test::child<KeyDropZone>(form)->phase(), KeyDropZone::Phase::loaded);
    EXPECT_TRUE(form->connectButton()->isEnabled());
    // The height comparison below needs a real layout: the page gets the window's width, is shown,
    // and has its posted layout events delivered. Before that, a child's size says nothing about
    // how its text fits.
    page.resize(580, 600);
    page.show();
    QCoreApplication::sendPostedEvents();
    auto* zone = test::child<KeyDropZone>(form);
    EXPECT_GE(zone->height(), zone->heightForWidth(zone->width()));
    test::saveShots(page, "settings-asc-refused-connect");
}

// Follows one page through a single run: empty form, refused file, connected key, report rows,
// failing server, rejected key and back to the form. Each stage relies on the state the previous
// one left, so the stages cannot be reordered or taken out singly.
TEST_F(SettingsScreensTest, AppStoreConnectPageFollowsTheKeyThroughItsStates) {
    QString apps;
    const QStringList names{"Alpha - Keyword tool", "Beta", "Gamma", "Delta", "Epsilon"};
    for (int i = 0; i < names.size(); ++i) {
        // Builds the list of apps as JSON, with a comma before every entry but the first. The
        // arg() call with several arguments fills all places with the same number at once, so for
        // i = 1 the id is "2", the bundle ID "com.example.2" and the sku "S2", with the name
        // "Beta".
        apps +=
            QStringLiteral(R"(%1{"type":"apps","id":"%2","attributes":{"name":"%3",)"
                           R"("bundleId":"com.example.%2","sku":"S%2","primaryLocale":"en-US"}})")
                .arg(i == 0 ? "" : ",", QString::number(i + 1), names[i]);
    }
    server.answer("GET", "/v1/apps",
                  FakeAnswer::json(200, (R"({"data":[)" + apps + "]}").toUtf8()));
    // Only app 1 gets an appInfos answer, which is the first app in the list above. A different
    // first app would need its own route here.
    server.answer("GET", "/v1/apps/1/appInfos",
                  FakeAnswer::json(200, R"({"data":[{"type":"appInfos","id":"i1",)"
                                        R"("attributes":{"state":"READY_FOR_SALE"}}]})"));
    ASCSettingsPage page(services->asc(), services->analysis().appInfo(), services->artwork());
    page.resize(580, 600);
    auto* form = page.findChild<KeyEntryForm*>();
    auto* reports = page.findChild<ASCReportSection*>();
    ASSERT_TRUE(form && reports);
    // With no file and no IDs there is nothing to connect with. The button is checked again
    // further down, once a key file and an issuer ID are in place.
    EXPECT_FALSE(form->connectButton()->isEnabled());
    // The way to the key page ends in the mark of a page outside the program, drawn and not read.
    QStringList links;
    for (LinkButton* link : page.findChildren<LinkButton*>()) {
        if (link->trailingSymbol() == QStringLiteral("arrow.up.forward.square")) {
            // Joins the visible text and the accessible name with a bar, so one comparison covers
            // both. If the arrow mark were added to the text or read aloud, the two halves would
            // no longer match the expected pair.
            links << link->text() + QStringLiteral("|") +
                         QAccessible::queryAccessibleInterface(link)->text(QAccessible::Name);
        }
    }
    EXPECT_TRUE(links.contains(QStringLiteral("Open App Store Connect|Open App Store Connect")))
        << links.join(u',').toStdString();
    test::saveShots(page, "settings-asc-empty");
    // Each ID's label stands level with the text line of its field, not with the field's top.
    page.show();
    QCoreApplication::sendPostedEvents();
    for (const QString& id : {QStringLiteral("keyID"), QStringLiteral("issuerID")}) {
        SCOPED_TRACE(id.toStdString());
        auto* field = test::child<InputField>(form, id);
        auto* editor = qobject_cast<QLineEdit*>(field->editor());
        ASSERT_NE(editor, nullptr);
        const KitLabel* label = nullptr;
        // The label has no object name to search by, so it is found by its text, which must equal
        // the label the field reports. If two labels carried that text, the later one would be
        // used.
        for (const KitLabel* candidate : form->findChildren<KitLabel*>()) {
            label = candidate->text() == field->label() ? candidate : label;
        }
        ASSERT_NE(label, nullptr);
        // The caret's rectangle is as high as the text line and lies where the text does, so its
        // centre gives the line's middle whatever padding the field has. Both middles are mapped
        // to the page before they are compared: 140 against 138 passes, 140 against 137 does not.
        const QRect cursor = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int textMiddle = editor->mapTo(&page, cursor.center()).y();
        const int labelMiddle = label->mapTo(&page, label->rect().center()).y();
        EXPECT_LE(std::abs(textMiddle - labelMiddle), 2) << textMiddle << " " << labelMiddle;
    }
    // A file turned away: the drop zone grows to show the whole sentence.
    runTask(form->importKeyFile(QUrl::fromLocalFile(writeFile("AuthKey_BAD.p8", "not a key"))));
    auto* zone = test::child<KeyDropZone>(form);
    ASSERT_EQ(zone->phase(), KeyDropZone::Phase::error);
    page.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(zone->height(), zone->heightForWidth(zone->width()));
    test::saveShots(page, "settings-asc-file-refused");
    page.hide();
    runTask(form->importKeyFile(
        QUrl::fromLocalFile(writeFile("AuthKey_ABC123XYZ.p8", test::makeEcKeyPem().toUtf8()))));
    QTest::keyClicks(test::child<InputField>(form, "issuerID")->editor(),
                     "69a6de7f-0000-4000-8000-000000000001");
    EXPECT_TRUE(form->connectButton()->isEnabled());
    runTask(form->connectKey());
    ASSERT_TRUE(services->asc().isConnected()) << form->errorText().toStdString();
    EXPECT_TRUE(form->isHidden());
    // The summary takes ABC123XYZ from the file name and the second line from the typed issuer ID.
    // Five apps are shown as two names and a remainder of 5 - 2 = 3, and "Alpha - Keyword tool" is
    // cut to "Alpha".
    EXPECT_EQ(page.summary(), "Team key ABC123XYZ\n"
                              "69a6de7f-0000-4000-8000-000000000001\n"
                              "5 apps: Alpha, Beta and 3 more\n"
                              "Reads your title, subtitle and keyword field\n"
                              "Can set up performance reports");
    // The account has apps, but none is tracked yet, so there is no row the reports section could
    // show.
    EXPECT_TRUE(reports->isHidden());

    // Two tracked apps whose reports were asked for: recently, and long enough ago to flow.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // App 2 asked one hour ago and app 1 three days ago, so the two rows land on different sides
    // of the point where a request counts as being worked on. The ids start at 1 and the names at
    // 0, hence names[id - 1]: "2" is Beta.
    for (const auto& [id, requested] :
         {std::pair{QString("2"), now.addSecs(-3600)}, std::pair{QString("1"), now.addDays(-3)}}) {
        auto app = std::make_shared<TrackedApp>(id, names[id.toInt() - 1], "Ann", "us", "", "",
                                                "https://apps.example/" + id, std::nullopt);
        app->setAscConnected(true);
        app->setReportsRequestedAt(requested);
        app->setReportsCreatedAt(requested);
        services->store().mainContext().insert(app);
        runTask(services->asc().setupReports(id, false));
    }
    EXPECT_FALSE(reports->isHidden());
    // The apps were inserted as 2, then 1, and are listed as 1, then 2, so the rows do not follow
    // the order of insertion.
    EXPECT_EQ(reports->rowIds(), QStringList({"1", "2"}));
    EXPECT_EQ(reports->statusText("1"), "Apple is generating daily reports");
    EXPECT_TRUE(reports->statusText("2").startsWith("Requested "));
    // On screen, the section asks the App Store for the apps' icons, in the "us" storefront.
    page.show();
    // The icon lookup is sent on its own some time after the page is shown, and nothing here can
    // be awaited for it. The test therefore waits until the request has reached the server before
    // reading its query.
    ASSERT_TRUE(settingsWaitUntil([this] { return !server.requests("GET", "/lookup").isEmpty(); }));
    EXPECT_EQ(server.requests("GET", "/lookup").first().queryValue("country"), "us");
    QCoreApplication::sendPostedEvents();
    test::saveShots(page, "settings-asc-connected");

    // Checking again against a failing server keeps what the key was known to do.
    server.answer("GET", "/v1/apps", FakeAnswer::json(500, "{}"));
    // A 500 says nothing about the key, so the same credentials stay connected, the known
    // abilities stay in the summary and the error is added as its last part. The 401 further down
    // is treated differently: it does speak about the key.
    runTask(form->connectWith(*services->asc().credentials()));
    EXPECT_TRUE(page.summary().contains("Can set up performance reports"));
    EXPECT_FALSE(form->errorText().isEmpty());
    EXPECT_TRUE(page.summary().endsWith(form->errorText()));

    // Apple refuses the key: the way out replaces what the key could do.
    server.answer("GET", "/v1/apps", FakeAnswer::json(401, "{}"));
    // Here the refusal comes from loading the apps with a key that is already connected, not from
    // the form. The credentials stay until the user acts, while keyRejected() makes the page drop
    // the abilities and offer another key.
    runTask(services->asc().loadApps());
    ASSERT_TRUE(services->asc().keyRejected());
    EXPECT_TRUE(page.summary().contains("Could not list them"));
    EXPECT_FALSE(page.summary().contains("performance reports"));
    test::saveShots(page, "settings-asc-rejected");
    auto* useAnother = page.findChild<PillButton*>("useAnotherKey");
    ASSERT_TRUE(useAnother && useAnother->isVisible());
    // Leaving the rejected key disconnects it and brings the form back with the old Key ID filled
    // in, so only what was wrong has to be entered again.
    QTest::mouseClick(useAnother, Qt::LeftButton);
    EXPECT_FALSE(services->asc().isConnected());
    EXPECT_FALSE(form->isHidden());
    EXPECT_EQ(test::child<InputField>(form, "keyID")->text(), "ABC123XYZ");
}

TEST_F(SettingsScreensTest, HistoryAndFeedbackLinkShowWhatHappened) {
    PublishLogEntry written;
    written.id = QUuid::createUuid();
    written.date = QDateTime(QDate(2026, 12, 3), QTime(9, 30));
    written.appName = "Tidewell";
    written.version = "2.1";
    written.source = PublishSource::mcp;
    // The first locale was written with one changed field, the second was not and carries its
    // reason. One success and one failure together are what makes the outcome "written in part".
    written.locales = {{"en-US", {{MetadataField::name, "Old", "New"}}, true, {}},
                       {"de-DE", {}, false, QString("Subtitle too long")}};
    PublishLogEntry failed = written;
    failed.id = QUuid::createUuid();
    failed.date = written.date.addDays(-1);
    failed.version.clear();
    failed.source = PublishSource::app;
    // This entry failed as a whole: it has no locales and no version, only an overall error. That
    // is what sets the cross apart from the triangle of the entry written in part.
    failed.locales.clear();
    failed.error = "Apple did not accept this key.";
    PublishLogStore& log = services->publishCenter().log();
    log.append(written);
    log.append(failed);
    PublishHistoryRow row(written);
    // A written locale lists the labels of its changed fields, so a change to the name reads
    // "Title", and a failed one gives its error instead. The date is formatted with the row's own
    // locale, which keeps the expected text independent of the machine's language.
    EXPECT_EQ(row.shownText(), "Tidewell 2.1\nMCP, confirmed in Vantora\n" +
                                   PublishHistoryTexts::when(written.date, row.locale()) +
                                   "\nen-US: Title\nde-DE: Subtitle too long");
    // One element for assistive technology: none of its parts is read apart from the row.
    for (QWidget* part : row.findChildren<QWidget*>()) {
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(part);
        EXPECT_TRUE(told == nullptr || told->text(QAccessible::Name).isEmpty())
            << part->metaObject()->className();
    }
    // The outcome's filled symbol: written in part, or not at all.
    EXPECT_EQ(test::child<SymbolGlyph>(row)->name(), "exclamationmark.triangle.fill");
    // The temporary row lives until the comparison is finished, so its child glyph is still there
    // when the name is read. Storing the glyph's pointer from such an expression for later use
    // would leave it dangling.
    EXPECT_EQ(test::child<SymbolGlyph>(PublishHistoryRow(failed))->name(), "xmark.circle.fill");
    IntegrationsPage page(services->mcpHost(), services->defaults(), log);
    page.resize(580, 700);
    test::saveShots(page, "settings-integrations-history");
    // Copying a setup says so on the button and in the window's toast.
    PillButton* copy = nullptr;
    // Children are found in the order they were created, so the first Copy button belongs to the
    // first set-up block. The clipboard check below depends on that pairing.
    for (PillButton* button : page.findChildren<PillButton*>()) {
        if (button->text() == "Copy") {
            copy = button;
            break;
        }
    }
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_EQ(copy->text(), "Copied");
    EXPECT_EQ(ToastCenter::of(&page)->message(), "Copied");
    // Exactly the first block's snippet, with no line feed after it.
    EXPECT_EQ(QApplication::clipboard()->text(),
              IntegrationSnippets::blocks(IntegrationSnippets::executablePath()).first().snippet);
    EXPECT_EQ(copy->toolTip(), "Copy the Claude Desktop setup");

    WindowModel model;
    FeedbackLink link(model, &services->motion());
    ASSERT_EQ(link.menu()->actions().size(), 2);
    // The menu's second action is the bug report. Triggering it only sets the kind on the model;
    // no sheet is created in this test.
    link.menu()->actions()[1]->trigger();
    EXPECT_EQ(model.feedback(), FeedbackKind::Bug);
    test::saveShots(link, "settings-feedback-link");
}

TEST_F(SettingsScreensTest, WindowFollowsTabRequests) {
    // The request is made before any window exists, so the router has to hold it until one is
    // built and picks it up.
    SettingsRouter::shared().setTab(SettingsTab::analysis);
    SettingsWindow window(*services);
    window.show();
    // Assistive technology lists it among the program's windows.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Window);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Settings"));
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::analysis));
    // Taking a request also empties the router. If the request stayed, choosing the same tab again
    // later would not be a change, and a new window would jump to an old request.
    EXPECT_EQ(SettingsRouter::shared().tab(), std::nullopt);
    SettingsRouter::shared().setTab(SettingsTab::integrations);
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::integrations));
    window.tabs()->setCurrentIndex(int(SettingsTab::account));
    // An empty request must leave the tab alone. The account tab was chosen by hand just before,
    // so a window that treated "nothing" as the first tab or as the last request would move away
    // from it or show a different one.
    SettingsRouter::shared().setTab(std::nullopt);
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::account));
    for (int tab = 0; tab < window.tabs()->count(); ++tab) {
        window.tabs()->setCurrentIndex(tab);
        test::saveShots(window, "settings-tab-" + QString::number(tab));
    }
    // Neither integration setting stored: both switches off, no set-ups, no server status, and
    // opening the page stores nothing.
    ASSERT_FALSE(services->defaults().contains("mcp.enabled"));
    // The numeric value of SettingsTab doubles as the tab's index, so reordering the enum or the
    // tabs alone would hand back the wrong page here, and the cast would give null.
    auto* integrations = qobject_cast<IntegrationsPage*>(window.tabs()->widget(
        int(SettingsTab::integrations)));
    ASSERT_NE(integrations, nullptr);
    QStringList checked;
    for (QCheckBox* box : integrations->findChildren<QCheckBox*>()) {
        if (box->isChecked()) {
            checked << box->text();
        }
    }
    EXPECT_TRUE(checked.isEmpty()) << checked.join(", ").toStdString();
    for (PillButton* button : integrations->findChildren<PillButton*>()) {
        // isVisibleTo asks whether the button would show if the page did. Plain isVisible would be
        // false for any page that is not the current tab, and the check would then pass without
        // proving a thing.
        EXPECT_FALSE(button->text() == "Copy" && button->isVisibleTo(integrations));
    }
    EXPECT_EQ(integrations->statusText(), "");
    EXPECT_FALSE(services->defaults().contains("mcp.enabled"));
    EXPECT_FALSE(services->defaults().contains("publish.allowMCP"));
}

TEST_F(SettingsScreensTest, AnalysisShowsStoredValuesWithoutRewritingThem) {
    UserDefaults& defaults = services->defaults();
    // 500 lies outside the range the stepper allows, whose top is 60. The page has to show it as
    // stored and leave it alone until the user steps.
    defaults.setInteger("settings.count", 500);
    AnalysisSettingsPage page(defaults, services->analysis());
    EXPECT_EQ(page.shownValue("settings.count"), "500");
    EXPECT_EQ(page.shownValue("settings.maxCandidates"), "150");
    EXPECT_EQ(defaults.integer("settings.count"), 500);
    EXPECT_FALSE(defaults.contains("settings.maxCandidates"));
    EXPECT_FALSE(defaults.contains("settings.fetchTopResults"));
    // Stepping brings an out-of-range value back inside: one step down from 500 lands on 60, the
    // top of the range, not just below 500. For the candidates the step is 25, so one step up from
    // the unstored default 150 gives 175.
    page.step("settings.count", -1);
    EXPECT_EQ(defaults.integer("settings.count"), 60);
    page.step("settings.maxCandidates", 1);
    EXPECT_EQ(page.shownValue("settings.maxCandidates"), "175");

    // Nothing stored: the defaults, each stepper free to move both ways from them; at an end of
    // its range a stepper goes no further that way.
    defaults.remove("settings.count");
    defaults.remove("settings.maxCandidates");
    // A second page is built after the keys are removed, so it starts from the defaults rather
    // than from the values the first page has on display.
    AnalysisSettingsPage fresh(defaults, services->analysis());
    // What one stepper must do: the value shown with nothing stored, the number of steps up that
    // reaches the top, and the two ends. For maxCandidates, 150 plus 6 steps of 25 is 300.
    struct Row {
        const char* key;
        const char* shown;
        int steps;
        const char* top;
        const char* bottom;
    };
    const Row rows[] = {
        {"settings.count", "30", 6, "60", "10"},
        {"settings.maxCandidates", "150", 6, "300", "50"},
        {"settings.maxCompetitors", "12", 8, "20", "4"},
        {"settings.concurrency", "12", 12, "24", "1"},
        {"settings.serpRpm", "15", 5, "20", "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(fresh.shownValue(row.key), row.shown);
        EXPECT_TRUE(fresh.canStep(row.key, -1));
        EXPECT_TRUE(fresh.canStep(row.key, 1));
        for (int i = 0; i < row.steps; ++i) {
            fresh.step(row.key, 1);
        }
        EXPECT_EQ(fresh.shownValue(row.key), row.top);
        EXPECT_FALSE(fresh.canStep(row.key, 1));
        // Forty steps are more than any of these ranges needs; the longest way down is
        // concurrency, 23 steps from 24 to 1. The surplus steps show that stepping at the bottom
        // changes nothing.
        for (int i = 0; i < 40; ++i) {
            fresh.step(row.key, -1);
        }
        EXPECT_EQ(fresh.shownValue(row.key), row.bottom);
        EXPECT_FALSE(fresh.canStep(row.key, -1));
        EXPECT_TRUE(fresh.canStep(row.key, 1));
    }
    // Tab goes down the page: each row's two steppers, the switch after the fourth row.
    QStringList walk;
    // The focus chain is a ring, so the walk ends when it comes back to the page. A stop without
    // an accessible name is named by its button text, which means that an unnamed stop which is
    // not a button would be a null cast here.
    for (QWidget* w = fresh.nextInFocusChain(); w != &fresh; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            walk << (w->accessibleName().isEmpty() ? qobject_cast<QAbstractButton*>(w)->text()
                                                   : w->accessibleName());
        }
    }
    // indexOf gives -1 for a name that is missing, and the right-hand side is never below 0, so a
    // switch that has vanished fails this check as well as one in the wrong place.
    EXPECT_EQ(walk.indexOf("Fetch top results and judge store fit"),
              walk.indexOf("Increase Concurrent classifier requests") + 1)
        << walk.join(", ").toStdString();
    EXPECT_EQ(walk.indexOf("Clear Apple cache"), walk.indexOf("Increase Apple searches per minute") + 1)
        << walk.join(", ").toStdString();
    fresh.resize(580, 560);
    test::saveShots(fresh, "settings-analysis-ends");
}

TEST_F(SettingsScreensTest, FeedbackWithoutAMailProgramIsCopied) {
    WindowModel model;
    // Set before the sheet opens, so that the check after reject() shows the sheet clearing it
    // rather than finding it empty from the start.
    model.setFeedback(FeedbackKind::Bug);
    // The handler gets its lookup as a function, so the test decides what mail program is found
    // and does not depend on what is installed on the machine.
    FeedbackSheet sheet(model, services->account(), FeedbackKind::Bug,
                        MailHandler([] { return QString(); }), nullptr);
    sheet.show();
    auto* open = sheet.findChild<PillButton*>("openFeedbackInMail");
    auto* details = sheet.findChild<QPlainTextEdit*>("feedbackDetails");
    ASSERT_TRUE(open && details);
    EXPECT_FALSE(open->isEnabled());
    QTest::keyClicks(details, "Popularity stays empty");
    ASSERT_TRUE(open->isEnabled());
    test::saveShots(sheet, "settings-feedback");
    // Emptied first, because the clipboard is shared by the process and text copied by an earlier
    // test could otherwise satisfy the checks below.
    QApplication::clipboard()->clear();
    QTest::mouseClick(open, Qt::LeftButton);
    // Copying is not sending: the sheet stays open so the user can still see the report and what
    // to do with it. It closes only on reject(), which also clears the model's request.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.isCopied());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        "To: " + FeedbackReport::supportAddress() + "\nSubject: [Bug] Vantora"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Popularity stays empty"));
    sheet.reject();
    EXPECT_EQ(model.feedback(), std::nullopt);
    EXPECT_TRUE(MailHandler([] { return QStringLiteral("thunderbird.desktop"); }).isAvailable());
}

TEST_F(SettingsScreensTest, FeedbackSheetPromptsForItsKindAndSaysWhenCopied) {
    WindowModel model;
    FeedbackSheet sheet(model, services->account(), FeedbackKind::Bug,
                        MailHandler([] { return QString(); }), nullptr);
    sheet.show();
    auto* summary = sheet.findChild<InputField*>("feedbackSummary");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->placeholder(), "Popularity stays empty for every search");
    // The editor is named by the caption above it, which changes with the kind.
    EXPECT_EQ(summary->editor()->accessibleName(), "What went wrong");
    auto* kinds = sheet.findChild<GlassSegmented*>();
    ASSERT_TRUE(kinds);
    const auto segments = kinds->segmentButtons();
    ASSERT_EQ(segments.size(), 2);
    // Segment 0 is the feature request and segment 1 the bug report, the same order as in the
    // feedback link's menu. Going there and back shows that the texts follow the selection both
    // ways.
    QTest::mouseClick(segments[0], Qt::LeftButton);
    EXPECT_EQ(summary->placeholder(), "Track keywords for Android apps too");
    EXPECT_EQ(summary->editor()->accessibleName(), "What you'd like");
    QTest::mouseClick(segments[1], Qt::LeftButton);
    EXPECT_EQ(summary->placeholder(), "Popularity stays empty for every search");

    auto* copy = sheet.findChild<PillButton*>("copyFeedback");
    auto* copied = sheet.findChild<StatusLine*>("feedbackCopied");
    ASSERT_TRUE(copy && copied);
    EXPECT_EQ(copy->text(), "Copy");
    EXPECT_EQ(copy->symbol(), "doc.on.doc");
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(copied->isVisible());
    QTest::keyClicks(summary->editor(), "Ranks stay empty");
    ASSERT_TRUE(copy->isEnabled());
    test::saveShots(sheet, "settings-feedback-bug");
    QApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Ranks stay empty"));
    // Once copied, the status line takes over from the button, so the two are never on show
    // together in this flow.
    EXPECT_FALSE(copy->isVisible());
    ASSERT_TRUE(copied->isVisible());
    EXPECT_EQ(copied->symbol(), "checkmark.circle");
    EXPECT_EQ(copied->text(),
              "Copied. Paste it into an email to " + FeedbackReport::supportAddress() + ".");
    test::saveShots(sheet, "settings-feedback-copied");
    // The sheet is the raised surface to its edges, in either scheme.
    for (const bool dark : {false, true}) {
        sheet.setPalette(dark ? test::darkPalette() : test::lightPalette());
        // Reads a pixel two in from the left edge at half height, where no control stands. A
        // margin painted in another colour would show up there, and a colour fixed at construction
        // would fail in the second round, when the palette has changed.
        const QImage shot = sheet.grab().toImage();
        EXPECT_EQ(shot.pixelColor(2, shot.height() / 2), Palette::surface().resolve(dark)) << dark;
    }
    sheet.setPalette(test::lightPalette());

    // The screen the window shows closes the diagnostics: an exploration before the watched
    // apps, then an app with its tab and storefront; with none of them there is no such row.
    struct Screen {
        bool exploring;
        bool watching;
        std::optional<QString> shown;
    };
    const Screen screens[] = {
        {true, true, QStringLiteral("Explore")},
        {false, true, QStringLiteral("Watch")},
        {false, false, std::nullopt},
    };
    for (const Screen& screen : screens) {
        model.setExploring(screen.exploring);
        model.setWatching(screen.watching);
        // Asked for again in every round, since the rows describe the model at the moment of the
        // call. With both flags on, exploring wins and the row reads "Explore".
        const auto rows = sheet.diagnostics();
        SCOPED_TRACE(rows.last().first.toStdString());
        EXPECT_EQ(rows.first().first, "Vantora");
        // Turns "the last row is not about the screen" into an empty optional, so that the
        // presence of the row and its value are compared in one step.
        EXPECT_EQ(rows.last().first == "Screen" ? std::optional(rows.last().second) : std::nullopt,
                  screen.shown);
    }
}

// Typed as a user would: the labels and the hint follow the kind, Return opens the mail from
// where the focus is (and makes a new line in the details), and the preview keeps to two lines.
TEST_F(SettingsScreensTest, FeedbackSheetFollowsItsKindAndOpensTheMailOnReturn) {
    test::OpenedLinks mail(QStringLiteral("mailto"));
    // The name is far longer than two lines of the preview, which is what forces the ellipsis and
    // the second line that the layout checks below are about.
    auto app = std::make_shared<TrackedApp>(
        "1450000001",
        "Streakly: Habit Tracker, Daily Routine Planner, Goal Journal, Mood Diary, Water Reminder, "
        "Sleep Log and Pomodoro Timer for Focus and Calm",
        "Ann", "us", "", "", "", std::nullopt);
    services->store().mainContext().insert(app);
    WindowModel model;
    model.setSelectedApp(app);
    model.setFeedback(FeedbackKind::Bug);
    FeedbackSheet sheet(model, services->account(), FeedbackKind::Bug,
                        MailHandler([] { return QStringLiteral("thunderbird.desktop"); }), nullptr);
    sheet.show();
    auto* summaryLabel = sheet.findChild<FieldLabel*>("feedbackSummaryLabel");
    auto* summary = sheet.findChild<InputField*>("feedbackSummary");
    auto* details = sheet.findChild<QPlainTextEdit*>("feedbackDetails");
    auto* hint = sheet.findChild<KitLabel*>("feedbackDetailsHint");
    auto* preview = sheet.findChild<LineLimitedLabel*>("feedbackPreview");
    auto* kinds = sheet.findChild<GlassSegmented*>();
    ASSERT_TRUE(summaryLabel && summary && details && hint && preview && kinds);
    const QString bugHint =
        "The steps that lead to it, what you expected, and what happened instead.";
    const QString featureHint = "What it would help you do, and how you work around it today.";
    EXPECT_EQ(summaryLabel->text(), "What went wrong");
    EXPECT_EQ(hint->text(), bugHint);
    EXPECT_TRUE(hint->isVisible());
    // The hint sits where typed text begins, inside the editor.
    EXPECT_TRUE(details->viewport()->rect().contains(hint->geometry()));
    // The editor fills its 120-pixel box, so the hint stands at the box's top, not its middle.
    QWidget* box = details->parentWidget();
    EXPECT_EQ(box->height(), 120);
    // In a box 120 pixels high, a hint centred on its middle would start far below the 16 pixels
    // allowed here, so the limit tells the two placements apart.
    EXPECT_LE(hint->mapTo(&sheet, QPoint()).y() - box->mapTo(&sheet, QPoint()).y(), 16);

    QTest::mouseClick(kinds->segmentButtons()[0], Qt::LeftButton);
    EXPECT_EQ(summaryLabel->text(), "What you'd like");
    EXPECT_EQ(hint->text(), featureHint);
    EXPECT_TRUE(hint->isVisible());
    // A single space already counts as text and hides the hint; deleting it brings the hint back.
    // A check that trimmed the text first would leave the hint drawn over a typed blank.
    QTest::keyClick(details, Qt::Key_Space);
    EXPECT_FALSE(hint->isVisible());
    QTest::keyClick(details, Qt::Key_Backspace);
    EXPECT_TRUE(hint->isVisible());
    QTest::mouseClick(kinds->segmentButtons()[1], Qt::LeftButton);
    EXPECT_EQ(hint->text(), bugHint);

    // The preview names the long app and keeps to two lines, cut with an ellipsis.
    EXPECT_TRUE(preview->fullText().contains("for Focus and Calm (1450000001), Plan, US"));
    EXPECT_TRUE(preview->text().endsWith(QStringLiteral("…")));
    // Two line spacings are the two lines; the extra 2 pixels allow for rounding. A third line
    // would exceed that by most of a line.
    EXPECT_LE(preview->height(), 2 * preview->fontMetrics().lineSpacing() + 2);
    // Typing and clearing leaves the editor filling its box, and the sheet grows with the
    // preview's second line instead of pressing the diagnostics switch against the box.
    EXPECT_EQ(box->height(), 120);
    auto* include = test::child<QCheckBox>(sheet);
    // Measures the gap from the bottom of the box, its top plus 120, to the top of the switch. If
    // the sheet did not grow with the preview's second line, this gap would be the first to shrink
    // below 12.
    EXPECT_GE(include->mapTo(&sheet, QPoint()).y() - (box->mapTo(&sheet, QPoint()).y() + 120), 12);
    EXPECT_LE(hint->mapTo(&sheet, QPoint()).y() - box->mapTo(&sheet, QPoint()).y(), 16);
    test::saveShots(sheet, "settings-feedback-kinds");

    // Return in the details starts a new line; in the summary it opens the mail.
    QTest::keyClicks(details, "Open a search");
    QTest::keyClick(details, Qt::Key_Return);
    QTest::keyClicks(details, "See no popularity");
    EXPECT_EQ(details->toPlainText(), "Open a search\nSee no popularity");
    EXPECT_TRUE(mail.links().isEmpty());
    EXPECT_TRUE(sheet.isVisible());
    QTest::mouseClick(summary->editor(), Qt::LeftButton);
    QTest::keyClicks(summary->editor(), "Popularity stays empty");
    // Makes sure the click moved the focus out of the details, because Return means a line break
    // there and would leave the mail unopened.
    ASSERT_EQ(sheet.focusWidget(), summary->editor());
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(mail.links().size(), 1);
    const QUrlQuery query(mail.links().first());
    EXPECT_EQ(mail.links().first().path(), FeedbackReport::supportAddress());
    // Fully decoded on purpose: the default form of queryItemValue can leave characters such as
    // line feeds percent-encoded, and the body comparison below contains one.
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded),
              "[Bug] Popularity stays empty");
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded)
                    .startsWith("Open a search\nSee no popularity"));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(model.feedback(), std::nullopt);
}

// Choosing the key file starts in the user's home folder, wherever the program was started.
// Tab goes through the key form in the order it is shown, top to bottom and, along a row, left
// to right: the file, Key ID above Issuer ID, then what sits below them. In both arrangements.
TEST_F(SettingsScreensTest, TabGoesThroughTheKeyFormAsItIsShown) {
    for (const auto arrangement : {KeyEntryForm::Arrangement::settings,
                                   KeyEntryForm::Arrangement::firstRun}) {
        SCOPED_TRACE(int(arrangement));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* form = new KeyEntryForm(services->asc(), &window, arrangement);
        layout->addWidget(form);
        window.resize(560, 420);
        window.show();
        QApplication::setActiveWindow(&window);
        // The layout places the fields only once its events have been processed. The order check
        // that follows, Key ID above Issuer ID, would otherwise compare positions that have not
        // been set.
        QCoreApplication::processEvents();
        auto* keyID = form->findChild<InputField*>("keyID");
        auto* issuer = form->findChild<InputField*>("issuerID");
        ASSERT_NE(keyID, nullptr);
        ASSERT_NE(issuer, nullptr);
        ASSERT_LT(keyID->mapTo(form, QPoint(0, 0)).y(), issuer->mapTo(form, QPoint(0, 0)).y());
        QList<QWidget*> stops;
        QTest::keyClick(&window, Qt::Key_Tab);
        // Presses Tab and notes where the focus lands until it reaches a stop already noted, which
        // closes the round, or until nothing has the focus. Each key goes to the widget focused at
        // that moment, as from a keyboard.
        for (QWidget* now = QApplication::focusWidget(); now != nullptr && !stops.contains(now);
             now = QApplication::focusWidget()) {
            stops.append(now);
            QTest::keyClick(now, Qt::Key_Tab);
        }
        // The round, from the stop nearest the top left, where a person starts reading.
        const auto readingOrder = [form](QWidget* a, QWidget* b) {
            const QPoint p = a->mapTo(form, QPoint(0, 0));
            const QPoint q = b->mapTo(form, QPoint(0, 0));
            return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
        };
        // The first Tab may land anywhere in the round, so the list is turned to begin at the
        // topmost, then leftmost stop: C, A, B becomes A, B, C. Turning keeps the order of the
        // round, whereas sorting would hide the very mistake this looks for.
        std::rotate(stops.begin(), std::min_element(stops.begin(), stops.end(), readingOrder),
                    stops.end());
        QStringList names;
        // A negative y stands for "no stop yet" and lets the first one pass whatever its place.
        QPoint last(-1, -1);
        for (QWidget* stop : stops) {
            const QPoint at = stop->mapTo(form, QPoint(0, 0));
            names.append(stop->accessibleName().isEmpty() ? stop->objectName()
                                                          : stop->accessibleName());
            // Tops less than 8 pixels apart count as one row. From y = 100, a stop at 104 must lie
            // further right, and one at 108 or lower counts as the next row and may start
            // anywhere.
            const bool below = at.y() >= last.y() + 8;
            const bool besideOnTheRight = std::abs(at.y() - last.y()) < 8 && at.x() > last.x();
            EXPECT_TRUE(last.y() < 0 || below || besideOnTheRight)
                << names.join(" → ").toStdString() << " goes back up or left";
            last = at;
        }
        const auto indexOf = [&](InputField* field) {
            for (qsizetype index = 0; index < stops.size(); ++index) {
                // The focus may land on the editor inside an InputField rather than on the field,
                // so a stop also counts when the field is its ancestor.
                if (stops[index] == field || field->isAncestorOf(stops[index])) {
                    return index;
                }
            }
            // The cast keeps both return statements at the same type, which a lambda without a
            // stated return type requires. The -1 also covers an empty list of stops and is caught
            // by the assertion below.
            return qsizetype(-1);
        };
        ASSERT_GE(indexOf(keyID), 0);
        EXPECT_EQ(indexOf(issuer), indexOf(keyID) + 1) << names.join(" → ").toStdString();
    }
}

TEST_F(SettingsScreensTest, TheKeyFileIsChosenFromTheHomeFolder) {
    QTemporaryDir elsewhere;
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end. Moving it elsewhere makes the home folder and the current folder differ, without
    // which a dialog opening in either would pass.
    const QString started = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    KeyEntryForm form(services->asc());
    form.show();
    PillButton* choose = nullptr;
    for (PillButton* button : test::child<KeyDropZone>(form)->findChildren<PillButton*>()) {
        if (button->text() == QStringLiteral("Choose File…")) {
            choose = button;
        }
    }
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton);
    // The click returns while the dialog is open, so the dialog must not run an event loop of its
    // own from the button; the test would hang in the click if it did. The QPointer turns null if
    // the dialog is deleted.
    QPointer<QFileDialog> dialog = form.findChild<QFileDialog*>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->directory().absolutePath(), QDir::home().absolutePath());
    dialog->reject();
    QDir::setCurrent(started);
}

// A running server shows its status after the grey dot of no connection, named so for
// assistive technology; nothing is shown while it is off.
TEST_F(SettingsScreensTest, TheRunningServersStatusHasItsDot) {
    PublishLogStore& log = services->publishCenter().log();
    IntegrationsPage page(services->mcpHost(), services->defaults(), log);
    page.resize(580, 700);
    page.show();
    EXPECT_EQ(page.statusText(), "");
    EXPECT_FALSE(page.statusDot()->isVisibleTo(&page));
    services->mcpHost().start();
    ASSERT_TRUE(services->mcpHost().isRunning());
    EXPECT_EQ(page.statusText(),
              "Running, waiting for your AI. Connect it with one of the setups below.");
    EXPECT_TRUE(page.statusDot()->isVisibleTo(&page));
    // The dot is on show without being connected: a running server and a connected client are two
    // separate states, and the status text speaks of the first.
    EXPECT_FALSE(page.statusDot()->isConnected());
    EXPECT_EQ(page.statusDot()->accessibleName(), "Not connected");
    EXPECT_FALSE(page.failureSymbol()->isVisibleTo(&page));
    test::saveShots(page, "settings-integrations-running");
    // Stopping clears the status again, so the text follows the server in both directions while
    // the page stays open.
    services->mcpHost().stop();
    EXPECT_EQ(page.statusText(), "");
}

// The settings window is 580 wide; with the server on, the long set-up snippets wrap inside
// their own fields and every Copy button stands whole inside the page, in both schemes.
// With the server on, and also when it cannot start because the home folder's path is too long
// for a socket: the failure wraps inside the page and every Copy button stays in sight.
TEST_F(SettingsScreensTest, IntegrationsFitTheWindowWithTheServerOn) {
    for (const bool longHome : {false, true}) {
        SCOPED_TRACE(longHome);
        // The switch is on from the stored setting, so the page shows the set-ups without the test
        // starting a server.
        services->defaults().setBoolean("mcp.enabled", true);
        const QByteArray home = qgetenv("HOME");
        if (longHome) {
            // Adds 1 + 60 + 1 + 70 = 132 characters to the home path. A Unix socket address on
            // Linux has room for 108 bytes, so this is too long whatever the real home is, while
            // each folder name alone stays within what a file system allows.
            const QString deep =
                QString::fromUtf8(home) + "/" + QString(60, 'h') + "/" + QString(70, 'p');
            // HOME is changed only for the length of start() and restored before the window is
            // built, since other code in the process reads it too.
            qputenv("HOME", deep.toUtf8());
            services->mcpHost().start();
            qputenv("HOME", home);
            ASSERT_TRUE(services->mcpHost().error());
        }
        SettingsWindow window(*services);
        window.tabs()->setCurrentIndex(int(SettingsTab::integrations));
        auto* page = qobject_cast<IntegrationsPage*>(window.tabs()->currentWidget());
        ASSERT_NE(page, nullptr);
        auto* serverSwitch = page->findChild<QCheckBox*>("mcpServer");
        ASSERT_NE(serverSwitch, nullptr);
        ASSERT_TRUE(serverSwitch->isChecked());
        for (const bool dark : {false, true}) {
            window.setPalette(dark ? test::darkPalette() : test::lightPalette());
            window.resize(580, 700);
            window.show();
            QCoreApplication::processEvents();
            auto* scroll = page->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            const QRect viewport = scroll->viewport()->rect();
            EXPECT_LE(scroll->widget()->width(), viewport.width());
            int copies = 0;
            for (PillButton* button : page->findChildren<PillButton*>()) {
                // Counts only the buttons that would show on this page, so the total can be held
                // against the number of set-up blocks. A button left hidden makes the count too
                // small, instead of being skipped unnoticed.
                if (button->text() != "Copy" || !button->isVisibleTo(page)) {
                    continue;
                }
                ++copies;
                const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
                EXPECT_GE(shown.left(), viewport.left());
                // QRect::right() is the last column inside the rectangle, so a button that ends
                // flush with the viewport passes and one a single pixel further fails.
                EXPECT_LE(shown.right(), viewport.right()) << "a Copy button is cut";
            }
            EXPECT_EQ(
                copies,
                int(IntegrationSnippets::blocks(IntegrationSnippets::executablePath()).size()));
            // Each snippet is shown line for line as it is copied; a line wider than its field
            // wraps inside it, whole and never cut.
            const auto blocks = IntegrationSnippets::blocks(IntegrationSnippets::executablePath());
            const QList<SnippetView*> snippets = page->findChildren<SnippetView*>();
            // The sizes must agree before the loop, which pairs view and block by index. The
            // pairing rests on the views being created in the order of the blocks.
            ASSERT_EQ(snippets.size(), blocks.size());
            for (qsizetype index = 0; index < snippets.size(); ++index) {
                SnippetView* snippet = snippets[index];
                EXPECT_EQ(snippet->text(), blocks[index].snippet);
                const QRect field(snippet->mapTo(scroll->viewport(), QPoint(0, 0)),
                                  snippet->size());
                EXPECT_LE(field.right(), viewport.right());
                EXPECT_GE(snippet->height(), snippet->heightForWidth(snippet->width()));
                const QStringList lines = snippet->linesAt(snippet->width());
                // The lines are joined with nothing between them, so linesAt has to keep the
                // spaces and line feeds at which it breaks. Any character dropped or added by
                // wrapping shows up here.
                EXPECT_EQ(lines.join(QString()), blocks[index].snippet);
                const QFontMetrics metrics(snippet->font());
                for (const QString& line : lines) {
                    // Trimmed because the space or line feed a line ends in takes up no visible
                    // room and may hang over the edge.
                    EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), snippet->width())
                        << line.toStdString();
                }
            }
            // The assistant's command is one line as copied; at this width it takes several.
            const QString command = IntegrationSnippets::claudeCodeCommand(
                IntegrationSnippets::executablePath());
            SnippetView* commandView = nullptr;
            for (SnippetView* snippet : snippets) {
                commandView = snippet->text() == command ? snippet : commandView;
            }
            ASSERT_NE(commandView, nullptr);
            // First makes sure the command really is wider than its field on one line. Without
            // that, the check for more than one line would not tell wrapping from a line feed in
            // the text.
            EXPECT_GT(QFontMetrics(commandView->font()).horizontalAdvance(command),
                      commandView->width());
            EXPECT_GT(commandView->linesAt(commandView->width()).size(), 1);
            if (longHome) {
                const QString status = page->statusText();
                EXPECT_TRUE(status.startsWith("The socket path is too long for Linux ("))
                    << status.toStdString();
                // A failure is a status line with its symbol, not a connection dot.
                ASSERT_NE(page->failureSymbol(), nullptr);
                EXPECT_TRUE(page->failureSymbol()->isVisibleTo(page));
                EXPECT_EQ(page->failureSymbol()->name(), "xmark.circle");
                EXPECT_FALSE(page->statusDot()->isVisibleTo(page));
                auto* label = page->findChild<AnywhereWrapLabel*>("mcpStatus");
                ASSERT_NE(label, nullptr);
                const QRect shown(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
                EXPECT_LE(shown.right(), viewport.right()) << "the failure is cut";
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                EXPECT_GT(label->linesAt(label->width()).size(), 1);
                // All the wrapped lines together give the full status, so the message is shown to
                // its end and not shortened to fit.
                EXPECT_EQ(label->linesAt(label->width()).join(QString()), status);
            }
            const QString name = QStringLiteral("settings-integrations-") +
                                 (longHome ? "long-path-" : "on-") + (dark ? "dark" : "light");
            test::saveShots(window, name);
        }
    }
}

// The assistant's command wraps at spaces only, so "--mcp" stays whole and a quoted path that
// fits on a line is never cut; only a path wider than a whole line breaks inside, after a "/".
// Every executable path length, at the settings window's width and at a narrow one.
TEST(SnippetViewTest, TheCommandBreaksAtSpacesAndALongPathAfterASlash) {
    // Walks through every path length from 9 to 120 at both widths, since a wrapping mistake may
    // show only when a word ends exactly at the edge.
    for (const int width : {470, 200}) {
        // Nine is the shortest path the pattern can make: the leading "/" and the eight characters
        // of "/Vantora".
        for (int length = 9; length <= 120; ++length) {
            // Folders of at most seven letters, as many as make the length.
            const QString path = QStringLiteral("/") + QString((length - 9) % 7, u'x') +
                                 QStringLiteral("/abcdef").repeated((length - 9) / 7) +
                                 QStringLiteral("/Vantora");
            ASSERT_EQ(path.size(), length);
            const QString command = IntegrationSnippets::claudeCodeCommand(path);
            SnippetView view(command);
            view.resize(width, view.heightForWidth(width));
            SCOPED_TRACE(command.toStdString() + " at " + std::to_string(width));
            const QStringList lines = view.linesAt(width);
            ASSERT_EQ(lines.join(QString()), command);
            const QFontMetricsF metrics(view.font());
            qsizetype end = 0;
            // Stops before the last line, because that one ends with the command and has no break
            // to judge. After each round, end is the offset in the command at which the next line
            // begins.
            for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
                EXPECT_LE(metrics.horizontalAdvance(lines[index].trimmed()), width);
                end += lines[index].size();
                // The word the line ends in, whole.
                qsizetype wordStart = end;
                // Goes back from the break to the space before it, and the loop below goes on to
                // the next one, which together give the word the break falls in. If the break
                // comes right after a space, nothing is left to go back over.
                while (wordStart > 0 && command[wordStart - 1] != u' ') {
                    --wordStart;
                }
                qsizetype wordEnd = end;
                while (wordEnd < command.size() && command[wordEnd] != u' ') {
                    ++wordEnd;
                }
                const bool wider =
                    metrics.horizontalAdvance(command.mid(wordStart, wordEnd - wordStart)) > width;
                const QChar last = command[end - 1];
                // A break after a space is fine. A break inside a word is accepted only when that
                // word is wider than the whole line, and then only after a slash, so "--mcp" and a
                // path that fits on a line of its own must stay in one piece.
                EXPECT_TRUE(last == u' ' || (wider && last == u'/'))
                    << "breaks after \"" << lines[index].toStdString() << "\"";
            }
        }
    }
    // The text is selectable, and a selection over all its lines copies as one line.
    const QString command = IntegrationSnippets::claudeCodeCommand(
        QStringLiteral("/opt/abcdef/abcdef/abcdef/abcdef/abcdef/abcdef/Vantora"));
    SnippetView view(command);
    view.resize(200, view.heightForWidth(200));
    view.show();
    // More than two lines are needed so that the selection has to cross a line that is neither
    // first nor last, which is where a line feed could slip into the copied text.
    ASSERT_GT(view.linesAt(200).size(), 2);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(0, 1));
    // Built by hand so that the event says what a drag says: no button caused this move, and the
    // left one is held down. It goes from the top-left corner, where the press was, to the
    // bottom-right one, and so covers the whole text.
    QMouseEvent drag(QEvent::MouseMove, QPointF(view.width() - 1, view.height() - 1),
                     view.mapToGlobal(QPointF(view.width() - 1, view.height() - 1)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drag);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier,
                        QPoint(view.width() - 1, view.height() - 1));
    EXPECT_EQ(view.selectedText(), command);
    QApplication::clipboard()->clear();
    // Copies by the keyboard after the clipboard has been emptied, so the text compared next can
    // only come from this key press.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), command);
}

// Every tab sits on the same canvas and carries its symbol; the keys that close a window close
// this one, which has no menu bar of its own.
TEST_F(SettingsScreensTest, TabsShareOneBackgroundAndTheCloseKeysWork) {
    for (const bool dark : {false, true}) {
        SettingsWindow window(*services);
        window.setPalette(dark ? test::darkPalette() : test::lightPalette());
        window.resize(580, 600);
        window.show();
        // Collects the distinct colours found on the tabs. A set of size one means that all tabs
        // agree, without naming the colour, which differs between the two schemes.
        QSet<QRgb> backgrounds;
        for (int tab = 0; tab < window.tabs()->count(); ++tab) {
            // A tab has to be the current one before it is grabbed, so that it has been laid out
            // at the window's size and the corner pixel is where it will be on screen.
            window.tabs()->setCurrentIndex(tab);
            EXPECT_FALSE(window.tabs()->tabIcon(tab).isNull()) << tab;
            QWidget* page = window.tabs()->currentWidget();
            const QImage shot = page->grab().toImage();
            // The bottom-left corner is page background on every tab.
            backgrounds.insert(shot.pixel(2, shot.height() - 3));
        }
        EXPECT_EQ(backgrounds.size(), 1) << (dark ? "dark" : "light");
    }
    // Each key gets a window of its own, since the first one is closed by the first key. The
    // window is a local object, so closing may only hide it; one that deleted itself on close
    // would be destroyed twice.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)}) {
        SettingsWindow window(*services);
        window.show();
        window.activateWindow();
        // Shortcuts reach only the active window, and activation is granted by the window system a
        // little later. Sending the keys without waiting would make the result depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, keys);
        EXPECT_FALSE(window.isVisible()) << keys.toString().toStdString();
    }
}

} // namespace
} // namespace vantora
