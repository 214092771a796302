#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "reports/ASCSession.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestKeys.h"
#include "support/WaitUntil.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/ASCSettingsPage.h"
#include "ui/settings/AnalysisSettingsPage.h"
#include "ui/settings/FeedbackSheet.h"
#include "ui/settings/KeyDropZone.h"
#include "ui/settings/KeyEntryForm.h"
#include "ui/settings/KeyFileImport.h"
#include "ui/settings/SettingsRouter.h"
#include "ui/settings/SettingsWindow.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::runTask;

bool settingsWaitUntil(const std::function<bool()>& condition) {
    return test::waitUntil(condition);
}

class SettingsScreensTest : public ::testing::Test {
protected:
    SettingsScreensTest() {
        server.answer("GET", "/v1/apps", FakeAnswer::json(200, R"({"data":[]})"));
        server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
        services = std::make_unique<AppServices>(
            ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
            AppServices::Endpoints{{}, {}, server.baseUrl()});
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
    test::FakeHttpServer server;
    std::unique_ptr<AppServices> services;
};

TEST_F(SettingsScreensTest, KeyFilesAreReadOnlyWhenSmallRegularAndText) {
    const QByteArray key = test::makeEcKeyPem().toUtf8();
    ::mkfifo(folder.filePath("AuthKey_PIPE.p8").toLocal8Bit().constData(), 0600);
    QDir(folder.path()).mkdir("AuthKey_DIR.p8");
    struct Case {
        QUrl url;
        bool accepted;
        std::optional<QString> keyID;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(writeFile("AuthKey_ABC123.p8", "\n  " + key + "\n")), true,
         QStringLiteral("ABC123")},
        {QUrl::fromLocalFile(writeFile("authkey_ABC123.p8", key)), true, std::nullopt},
        {QUrl::fromLocalFile(writeFile("AuthKey_A-B.p8", key)), true, std::nullopt},
        {QUrl::fromLocalFile(folder.filePath("AuthKey_DIR.p8")), false, std::nullopt},
        {QUrl::fromLocalFile(folder.filePath("AuthKey_PIPE.p8")), false, std::nullopt},
        {QUrl::fromLocalFile(writeFile("AuthKey_BIN.p8", key + QByteArray(3, '\0'))), false,
         std::nullopt},
        {QUrl::fromLocalFile(writeFile("AuthKey_BIG.p8",
                                       key + QByteArray(KeyFileImport::maximumBytes, '\n'))),
         false, std::nullopt},
        {QUrl::fromLocalFile(writeFile("AuthKey_TXT.p8", "not a key")), false, std::nullopt},
        {QUrl::fromLocalFile(folder.filePath("AuthKey_MISSING.p8")), false, std::nullopt},
        {QUrl("https://example.com/AuthKey_WEB.p8"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const KeyFileImport::Outcome outcome = runTask(KeyFileImport::import(c.url));
        ASSERT_EQ(outcome.loaded.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(outcome.loaded->keyID, c.keyID);
            EXPECT_TRUE(outcome.loaded->pem.contains("PRIVATE KEY"));
        } else {
            EXPECT_EQ(outcome.error, KeyFileImport::rejectionSentence());
        }
    }
    // A good key as read keeps its surrounding blank lines.
    const auto padded = runTask(KeyFileImport::import(QUrl::fromLocalFile(
        folder.filePath("AuthKey_ABC123.p8"))));
    EXPECT_TRUE(padded.loaded->pem.startsWith("\n  "));
}

TEST_F(SettingsScreensTest, DisconnectWaitsForARunningConnect) {
    const QString key = writeFile("AuthKey_KEY1.p8", test::makeEcKeyPem().toUtf8());
    ASCSettingsPage page(services->asc());
    KeyEntryForm* form = page.form();
    runTask(form->importKeyFile(QUrl::fromLocalFile(key)));
    EXPECT_EQ(form->dropZone()->phase(), KeyDropZone::Phase::loaded);
    EXPECT_EQ(form->keyIDField()->text(), "KEY1");
    test::saveShots(page, "settings-connect-loaded");
    emit form->issuerField()->edited("69a6de7f-0000-4000-8000-000000000001");
    form->issuerField()->setText("69a6de7f-0000-4000-8000-000000000001");
    runTask(form->connectKey());
    ASSERT_TRUE(services->asc().isConnected()) << form->errorText().toStdString();
    EXPECT_TRUE(page.disconnectButton()->isEnabled());
    test::saveShots(page, "settings-connect-connected");

    // A second key is being connected (App Store Connect answers slowly): no disconnect now.
    FakeAnswer slow = FakeAnswer::json(200, R"({"data":[]})");
    slow.delayMs = 300;
    server.answer("GET", "/v1/apps", slow);
    runTask(form->importKeyFile(QUrl::fromLocalFile(
        writeFile("AuthKey_KEY2.p8", test::makeEcKeyPem().toUtf8()))));
    bool done = false;
    const std::function finish = [&done] { done = true; };
    auto connecting = [](KeyEntryForm* f, std::function<void()> end) -> QCoro::Task<void> {
        co_await f->connectKey();
        end();
    };
    auto running = connecting(form, finish);
    ASSERT_TRUE(form->isWorking());
    EXPECT_FALSE(page.disconnectButton()->isEnabled());
    ASSERT_TRUE(settingsWaitUntil([&done] { return done; }));
    EXPECT_TRUE(page.disconnectButton()->isEnabled());
    EXPECT_EQ(services->asc().credentials()->keyID, "KEY2");
}

TEST_F(SettingsScreensTest, WindowFollowsTabRequests) {
    SettingsRouter::shared().setTab(SettingsTab::analysis);
    SettingsWindow window(*services, {});
    window.show();
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::analysis));
    EXPECT_EQ(SettingsRouter::shared().tab(), std::nullopt);
    SettingsRouter::shared().setTab(SettingsTab::integrations);
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::integrations));
    window.tabs()->setCurrentIndex(int(SettingsTab::account));
    SettingsRouter::shared().setTab(std::nullopt);
    EXPECT_EQ(window.tabs()->currentIndex(), int(SettingsTab::account));
    for (int tab = 0; tab < window.tabs()->count(); ++tab) {
        window.tabs()->setCurrentIndex(tab);
        test::saveShots(window, "settings-tab-" + QString::number(tab));
    }
}

TEST_F(SettingsScreensTest, AnalysisShowsStoredValuesWithoutRewritingThem) {
    UserDefaults& defaults = services->defaults();
    defaults.setInteger("settings.count", 500);
    AnalysisSettingsPage page(defaults, services->analysis());
    EXPECT_EQ(page.shownValue("settings.count"), "500");
    EXPECT_EQ(page.shownValue("settings.maxCandidates"), "150");
    EXPECT_EQ(defaults.integer("settings.count"), 500);
    EXPECT_FALSE(defaults.contains("settings.maxCandidates"));
    EXPECT_FALSE(defaults.contains("settings.fetchTopResults"));
    page.step("settings.count", -1);
    EXPECT_EQ(defaults.integer("settings.count"), 60);
    page.step("settings.maxCandidates", 1);
    EXPECT_EQ(page.shownValue("settings.maxCandidates"), "175");
}

TEST_F(SettingsScreensTest, FeedbackWithoutAMailProgramIsCopied) {
    WindowModel model;
    model.setFeedback(FeedbackKind::Bug);
    FeedbackSheet sheet(model, services->account(), FeedbackKind::Bug,
                        MailHandler([] { return QString(); }), nullptr);
    sheet.show();
    EXPECT_FALSE(sheet.openButton()->isEnabled());
    sheet.detailsField()->setPlainText("Popularity stays empty");
    ASSERT_TRUE(sheet.openButton()->isEnabled());
    test::saveShots(sheet, "settings-feedback");
    QApplication::clipboard()->clear();
    sheet.openInMail();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.isCopied());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        "To: " + FeedbackReport::supportAddress() + "\nSubject: [Bug] Vantora"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Popularity stays empty"));
    sheet.reject();
    EXPECT_EQ(model.feedback(), std::nullopt);
    EXPECT_TRUE(MailHandler([] { return QStringLiteral("thunderbird.desktop"); }).isAvailable());
}

} // namespace
} // namespace vantora
