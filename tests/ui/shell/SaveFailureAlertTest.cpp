/*
 * Drives the main window's save failure alert through three kinds of refused save: a failure
 * signal emitted by hand, a store file whose trigger aborts updates, and a drafts file in a folder
 * made to act as a full disk. The tests build the services, then the window over them, and look
 * the alert up among the window's children. The alert's box() gives the sheet on screen, or null
 * when there is nothing to tell. Pressing the sheet's buttons drives the retry, after which the
 * tests compare the sheet's state with what the context or the draft store reports.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppServices.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "plan/MetadataTools.h"
#include "plan/PlanDraft.h"
#include "platform/FileWriting.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/DraftStore.h"
#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/PillButton.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SaveFailureAlert.h"

namespace vantora {
namespace {

// Runs SQL on the store file through a connection of its own, as another program would.
void executeOnFile(const QString& path, const QString& sql) {
    const QString connection = QStringLiteral("save-failure-sql");
    {
        // The database and query handles must be gone before removeDatabase() runs, since Qt warns
        // about a connection still in use; the inner block ends their lives in time.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // A non-fatal check, so a failed statement still reaches the close and the removal below.
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        db.close();
    }
    // Frees the connection name for the next call: one test runs this helper twice, to create the
    // trigger and to drop it.
    QSqlDatabase::removeDatabase(connection);
}

// Matches the whole label exactly and gives null when no button carries it, so the callers' texts
// must follow the sheet's wording.
PillButton* buttonNamed(const AlertSheet& sheet, const QString& text) {
    for (PillButton* button : sheet.buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

TEST(SaveFailureAlertTest, AFailedSaveIsToldOnceAsPlainTextAndCanBeRetried) {
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr,
                         std::make_shared<MemoryStore>());
    MainWindow window(services);
    window.show();
    auto* alert = window.findChild<SaveFailureAlert*>();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->box());

    ModelContext& context = services.store().mainContext();
    // The reason carries markup on purpose: read as rich text, the tags would vanish from view and
    // "disk" would turn bold.
    emit context.saveFailed(QStringLiteral("<b>disk</b> full."));
    AlertSheet* box = alert->box();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    // What happened is the title; the reason is the message, shown as it came.
    EXPECT_EQ(box->title(), QStringLiteral("Vantora could not save your changes"));
    EXPECT_TRUE(box->message().startsWith(QStringLiteral("<b>disk</b> full.\n\n")));
    EXPECT_EQ(test::child<QLabel>(box, QStringLiteral("alertMessage"))->textFormat(),
              Qt::PlainText);

    // A second failure while the alert is open updates it instead of stacking another.
    emit context.saveFailed(QStringLiteral("Read-only file system."));
    // Comparing the pointers shows the open sheet was reused; its text alone would not tell it
    // from a new one.
    EXPECT_EQ(alert->box(), box);
    EXPECT_TRUE(box->message().contains(QStringLiteral("Read-only file system.")));
    test::saveShots(*box, QStringLiteral("shell-save-failure-alert"));

    QStringList buttons;
    for (PillButton* button : box->buttons()) {
        buttons.append(button->text());
    }
    EXPECT_EQ(buttons, QStringList({"Later", "Try Again"}));
    ASSERT_TRUE(box->defaultButton());
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Try Again"));
    // Return presses Try Again wherever focus is in the sheet.
    QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, Qt::Key_Return);
    // Nothing was really refused here, as the signal was emitted by hand, so the retry succeeds,
    // the sheet goes and no error remains.
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(alert->box());
    EXPECT_TRUE(context.saveError().isEmpty());
}

TEST(SaveFailureAlertTest, ATryThatFailsAgainIsToldAgain) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("store.sqlite"));
    // A store on disk, unlike the in-memory one, can be reached by the second connection that
    // installs the trigger.
    AppServices services(ModelContainer::open(Schema::current(), path), nullptr,
                         std::make_shared<MemoryStore>());
    ModelContext& context = services.store().mainContext();
    auto app = std::make_shared<TrackedApp>(QStringLiteral("1"), QStringLiteral("Lumen"),
                                            QStringLiteral("Telmar Works"), QStringLiteral("us"),
                                            QString(), QString(), QString(), std::nullopt);
    context.insert(app);
    // The app has to be stored before the trigger exists: the later rename is then an UPDATE,
    // which the trigger aborts, where a first save would be an INSERT that it lets through.
    context.save();
    MainWindow window(services);
    window.show();
    auto* alert = window.findChild<SaveFailureAlert*>();
    ASSERT_TRUE(alert);

    // The file refuses the write, as a full disk would.
    executeOnFile(path, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"TrackedApp\" "
                                       "BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END"));
    app->setName(QStringLiteral("Lumen Pro"));
    EXPECT_FALSE(context.retrySave());
    // A guarded pointer, because the sheet may be deleted once its button is pressed. It then
    // reads as null, so the comparison with the second sheet never uses a stale address.
    QPointer<AlertSheet> first = alert->box();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->message().contains(QStringLiteral("disk refused the write")));

    // Trying again while the disk still refuses says so again, in a sheet on screen.
    buttonNamed(*first, QStringLiteral("Try Again"))->click();
    // Read straight after the click, without waiting: the retry has run and failed by the time
    // click() returns.
    AlertSheet* second = alert->box();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(context.saveError().isEmpty());

    // Later leaves the changes in memory; once the disk takes them, trying again saves them.
    buttonNamed(*second, QStringLiteral("Later"))->click();
    EXPECT_FALSE(alert->box());
    EXPECT_TRUE(context.hasChanges());
    executeOnFile(path, QStringLiteral("DROP TRIGGER refuse"));
    // The rename made before the first failure is still pending, so this save writes it without
    // the name being set again.
    EXPECT_TRUE(context.retrySave());
    EXPECT_FALSE(alert->box());
    EXPECT_FALSE(context.hasChanges());
}

TEST(SaveFailureAlertTest, AnOwnFileTheDiskRefusesIsToldTheSameWayAndWrittenByTryAgain) {
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr,
                         std::make_shared<MemoryStore>());
    MainWindow window(services);
    window.show();
    auto* alert = window.findChild<SaveFailureAlert*>();
    ASSERT_TRUE(alert);
    DraftStore& drafts = services.drafts();
    const PlanDraft draft = PlanDraft::create(
        QStringLiteral("1"), QStringLiteral("us"), QStringLiteral("en-US"), QStringLiteral("Lumen"),
        std::nullopt, QStringLiteral("lamp"), QStringLiteral("Because."), PlanDraft::Origin::mcp,
        MetadataTools::validateFields(QStringLiteral("Lumen"), std::nullopt,
                                      QStringLiteral("lamp")),
        QDateTime::currentDateTimeUtc());
    {
        // The full disk lasts for this block alone, so the Try Again further down meets a folder
        // that takes writes.
        FullDiskForTesting full(QFileInfo(drafts.path()).path());
        // False means the draft did not reach the disk, yet the store keeps it in memory, which is
        // what the retry later writes.
        EXPECT_FALSE(drafts.add(draft));
    }
    AlertSheet* box = alert->box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), QStringLiteral("Vantora could not save your changes"));
    EXPECT_EQ(box->message(),
              QStringLiteral("Vantora could not save its changes to drafts.json: No space left on "
                             "device.\n\nYour changes are kept while Vantora is open and saved as "
                             "soon as saving works again."));
    test::saveShots(*box, QStringLiteral("shell-own-file-save-failure-alert"));
    // The refused write leaves no empty or partial drafts file behind.
    EXPECT_FALSE(QFile::exists(drafts.path()));

    buttonNamed(*box, QStringLiteral("Try Again"))->click();
    EXPECT_FALSE(alert->box());
    EXPECT_EQ(drafts.saveError(), std::nullopt);
    // A second store opened on the same folder reads what was written, where the services' own
    // store could answer from memory.
    const QList<PlanDraft> onDisk = DraftStore(QFileInfo(drafts.path()).path()).drafts();
    ASSERT_EQ(onDisk.size(), 1);
    EXPECT_EQ(onDisk.first().id, draft.id);
}

} // namespace
} // namespace vantora
