/*
 * Checks the path from a reviewed change to the store listing, and the records kept about it.
 * PublishCenter gets its client through a callback, writes each locale, logs the outcome, marks
 * the draft as published when the whole write succeeded, and asks for a refresh when anything was
 * written. A fake server and account stand in for the service, and fresh stores opened on the same
 * folders show what really reached the disk. Further tests cover refused double writes, failed
 * saves and the change signal.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "connect/PublishError.h"
#include "plan/MetadataTools.h"
#include "platform/FileWriting.h"
#include "platform/OwnFileSaves.h"
#include "platform/UserDefaults.h"
#include "publish/DraftStore.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "support/ConnectTestSupport.h"
#include "support/FakeWriteAccount.h"
#include "support/TestHome.h"

namespace vantora::test {
namespace {

using Result = PublishLogEntry::LocaleResult;

// The star stands for the localization's id, which ends in the locale, as in "2-en-US".
const QString versionPatchPath = QStringLiteral("/v1/appStoreVersionLocalizations/*");
const QString infoPatchPath = QStringLiteral("/v1/appInfoLocalizations/*");

// Records which apps were refreshed, and how often. The id is taken by value so that the coroutine
// owns its copy.
QCoro::Task<void> noteRefresh(QStringList* refreshed, QString appId) {
    refreshed->append(appId);
    co_return;
}

class PublishCenterTest : public ASCClientTest {
protected:
    PublishCenterTest() {
        account.standard();
        // Writes succeed unless a test installs its own handler for the path.
        server.answer("PATCH", versionPatchPath, FakeAnswer::json(200, "{}"));
        server.answer("PATCH", infoPatchPath, FakeAnswer::json(200, "{}"));
    }

    static QString folder(const char* name) { return TestHome::path() + "/" + name; }

    std::unique_ptr<PublishCenter> makeCenter() {
        return std::make_unique<PublishCenter>(
            drafts, log, defaults, [this] { return connected ? client : nullptr; },
            [this](QString appId) { return noteRefresh(&refreshed, std::move(appId)); });
    }

    // The draft's keywords differ from the ones the tests write. The changes given to write decide
    // what is sent; the draft is only marked.
    PlanDraft addDraft() {
        const PlanDraft draft = PlanDraft::create(
            "9", "us", "en-US", "Tidewell", {}, "tide,moon", "Because.", PlanDraft::Origin::mcp,
            MetadataTools::validateFields("Tidewell", {}, "tide,moon"), clock.now());
        drafts.add(draft);
        return draft;
    }

    // Uses different values for where the change came from and where it was confirmed, so a mix-up
    // of the two would show in the log entry.
    PublishOutcome write(QList<LocaleChange> changes, std::optional<QUuid> draftId) {
        return runVirtual(center->write("9", "Tidewell", std::move(changes), PublishSource::mcp,
                                        PublishSource::app, draftId));
    }

    // Opens a second store on the folder, so it sees the saved state and not what the center's
    // store holds in memory. It throws if the draft was never saved.
    PlanDraft::Status statusOnDisk(const QUuid& id) const {
        return DraftStore(folder("drafts")).draft(id).value().status;
    }

    FakeWriteAccount account{server};
    DraftStore drafts{folder("drafts")};
    PublishLogStore log{folder("log")};
    UserDefaults defaults{folder("defaults") + "/defaults.ini"};
    bool connected = true;
    QStringList refreshed;
    // Must stay the last member: makeCenter uses the stores, the defaults and the flag declared
    // above it.
    std::unique_ptr<PublishCenter> center = makeCenter();
};

// Name and subtitle are left unset, which means they are not changed.
LocaleChange keywords(const QString& locale, const QString& field) {
    return {locale, std::nullopt, std::nullopt, field, locale};
}

TEST_F(PublishCenterTest, WithoutAKeyNothingIsAskedAndAWriteIsStillLogged) {
    connected = false;
    const QString notConnected = PublishError::notConnected().message();
    try {
        // Without a client, preview and createVersion throw, because they have nothing to return.
        // A write returns an outcome with the error in it, so that the attempt can be logged.
        runVirtual(center->preview("9", "Tidewell", {keywords("en-US", "harbor")}));
        FAIL() << "a preview without a key must throw";
    } catch (const PublishError& error) {
        EXPECT_EQ(error.kind(), PublishError::Kind::notConnected);
    }
    EXPECT_THROW(runVirtual(center->createVersion("9", "2.1")), PublishError);
    EXPECT_TRUE(server.requests().isEmpty());

    const PlanDraft draft = addDraft();
    const PublishOutcome outcome = write({keywords("en-US", "harbor")}, draft.id);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(outcome.entry.error, notConnected);
    EXPECT_TRUE(outcome.entry.locales.isEmpty());
    EXPECT_TRUE(outcome.entry.version.isEmpty());
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_FALSE(outcome.draftMarkedPublished);
    // The failed attempt is compared as read back from disk, so it has to be saved and not only
    // kept in memory.
    EXPECT_EQ(PublishLogStore(folder("log")).allEntries(), QList<PublishLogEntry>{outcome.entry});
    EXPECT_EQ(statusOnDisk(draft.id), PlanDraft::Status::pending);
    EXPECT_TRUE(refreshed.isEmpty());
}

TEST_F(PublishCenterTest, PreviewThenAFullWriteLogsItAndPublishesTheDraft) {
    const PlanDraft draft = addDraft();
    const PublishPreview preview =
        runVirtual(center->preview("9", "Tidewell", {keywords("en-US", "harbor,moon")}));
    EXPECT_TRUE(preview.canWrite());
    EXPECT_EQ(preview.version, QStringLiteral("2.0"));
    ASSERT_EQ(preview.locales.size(), 1);
    // One change only: the name is passed for the app, but the change itself touches just the
    // keywords.
    EXPECT_EQ(preview.locales[0].changes().size(), 1);

    const PublishOutcome outcome = write({keywords("en-US", "harbor,moon")}, draft.id);
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_TRUE(outcome.draftMarkedPublished);
    EXPECT_TRUE(outcome.saveFailures.isEmpty());
    EXPECT_EQ(outcome.entry.draftId, draft.id);
    EXPECT_EQ(outcome.entry.source, PublishSource::mcp);
    EXPECT_EQ(outcome.entry.confirmedIn, PublishSource::app);
    // The entry keeps the value before the write as well as the new one; "moon,sea" is what the
    // fake account holds for en-US.
    EXPECT_EQ(outcome.entry.locales,
              (QList<Result>{{"en-US", {{MetadataField::keywords, "moon,sea", "harbor,moon"}},
                              true, {}}}));
    EXPECT_EQ(PublishLogStore(folder("log")).allEntries(), QList<PublishLogEntry>{outcome.entry});
    EXPECT_EQ(statusOnDisk(draft.id), PlanDraft::Status::published);
    // One refresh for the whole write.
    EXPECT_EQ(refreshed, QStringList{"9"});
}

TEST_F(PublishCenterTest, APartialWriteKeepsTheDraftPendingAndLogsBothLocales) {
    // Refuses de-DE alone, so the write ends with one locale done and one failed.
    server.handle("PATCH", versionPatchPath, [](const ReceivedRequest& request) {
        return request.path.endsWith(QStringLiteral("de-DE"))
                   ? FakeAnswer::json(409, R"({"errors":[]})")
                   : FakeAnswer::json(200, "{}");
    });
    const PlanDraft draft = addDraft();
    const PublishOutcome outcome =
        write({keywords("en-US", "harbor"), keywords("de-DE", "ebbe")}, draft.id);
    EXPECT_FALSE(outcome.succeeded());
    // A partial write is neither a success nor nothing: the draft stays pending because part of it
    // is missing, yet the app is refreshed because its listing did change.
    EXPECT_TRUE(outcome.wroteAny());
    EXPECT_TRUE(outcome.entry.isPartial());
    EXPECT_FALSE(outcome.draftMarkedPublished);
    ASSERT_EQ(outcome.entry.locales.size(), 2);
    EXPECT_TRUE(outcome.entry.locales[0].ok);
    EXPECT_FALSE(outcome.entry.locales[1].ok);
    EXPECT_EQ(PublishLogStore(folder("log")).allEntries(), QList<PublishLogEntry>{outcome.entry});
    EXPECT_EQ(statusOnDisk(draft.id), PlanDraft::Status::pending);
    EXPECT_EQ(refreshed, QStringList{"9"});
}

TEST_F(PublishCenterTest, AWriteThatChangesNothingIsNoSuccess) {
    const PlanDraft draft = addDraft();
    // These are the keywords en-US already has, so there is nothing to send. The attempt is logged
    // with no locales, and the draft must not count as published.
    const PublishOutcome outcome = write({keywords("en-US", "moon,sea")}, draft.id);
    EXPECT_TRUE(outcome.entry.locales.isEmpty());
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_FALSE(outcome.wroteAny());
    EXPECT_EQ(log.allEntries().size(), 1);
    EXPECT_EQ(statusOnDisk(draft.id), PlanDraft::Status::pending);
    EXPECT_TRUE(refreshed.isEmpty());
}

TEST_F(PublishCenterTest, ASecondWriteOfTheSameDraftIsRefusedWhileTheFirstRuns) {
    const PlanDraft draft = addDraft();
    const PlanDraft other = addDraft();
    // The task starts running when it is created and stops at its first wait, so the draft is
    // already marked as being written on the next line, before anything waits for the task.
    auto first = center->write("9", "Tidewell", {keywords("en-US", "harbor")}, PublishSource::app,
                               PublishSource::app, draft.id);
    EXPECT_TRUE(center->isWriting(draft.id));
    // The refusal is thrown instead of being returned as an outcome, and it leaves no log entry:
    // the count below stays at 1.
    try {
        runTask(center->write("9", "Tidewell", {keywords("en-US", "harbor")}, PublishSource::mcp,
                              PublishSource::mcp, draft.id));
        FAIL() << "a second write of a draft being written must be refused";
    } catch (const PublishError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("This draft is already being published. Wait for that write to "
                                 "finish, then look at the publish history."));
    }
    // Another draft is not held up by the first.
    EXPECT_FALSE(center->isWriting(other.id));

    // The first write has to be run to its end, since the mark on the draft is released only when
    // it finishes.
    EXPECT_TRUE(runVirtual(std::move(first)).succeeded());
    EXPECT_FALSE(center->isWriting(draft.id));
    EXPECT_EQ(log.allEntries().size(), 1);
    // Counts what reached the server: the refused write must not have sent a second request.
    EXPECT_EQ(server.requests("PATCH", "/v1/appStoreVersionLocalizations/2-en-US").size(), 1);
}

TEST_F(PublishCenterTest, RecordsThatCannotBeSavedAreReportedAndKeptInMemory) {
    // A file where the folders should be makes every save fail.
    QFile blocker(folder("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Neither folder can be created, because its parent is a plain file.
    DraftStore blockedDrafts(folder("blocked") + "/drafts");
    PublishLogStore blockedLog(folder("blocked") + "/log");
    PublishCenter blocked(
        blockedDrafts, blockedLog, defaults, [this] { return client; },
        [this](QString appId) { return noteRefresh(&refreshed, std::move(appId)); });

    const PlanDraft draft = PlanDraft::create(
        "9", "us", "en-US", "Tidewell", {}, "tide", "Because.", PlanDraft::Origin::app,
        MetadataTools::validateFields("Tidewell", {}, "tide"), clock.now());
    // A failed add returns false but still keeps the draft in memory, which is why it can be
    // marked as published further down.
    EXPECT_FALSE(blockedDrafts.add(draft));
    const PublishOutcome outcome = runVirtual(blocked.write(
        "9", "Tidewell", {keywords("en-US", "harbor")}, PublishSource::app, PublishSource::app,
        draft.id));
    // The listing was changed, so the write counts as a success even though neither record could
    // be saved. The failures are reported beside it and do not replace it.
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(outcome.saveFailures.size(), 2);
    // Each says what the system said.
    EXPECT_EQ(outcome.saveFailures,
              QStringList({"The publish log could not be saved: Not a directory. The write is "
                           "kept in memory and saved with the next change.",
                           "The draft could not be saved as published: Not a directory. It "
                           "stays marked in memory and is saved with the next change."}));
    // Read from the stores in use and not from fresh ones, as nothing reached the disk.
    EXPECT_EQ(blockedLog.allEntries(), QList<PublishLogEntry>{outcome.entry});
    EXPECT_EQ(blockedDrafts.draft(draft.id)->status, PlanDraft::Status::published);
}

TEST_F(PublishCenterTest, AWriteWhoseLogAFullDiskRefusesIsToldAndLoggedByARetry) {
    const PlanDraft draft = addDraft();
    // Declared outside the block so that it outlives the simulated full disk, which ends at the
    // closing brace. The retry further down needs the disk to accept writes again.
    PublishOutcome outcome;
    {
        FullDiskForTesting full(folder("log"));
        outcome = write({keywords("en-US", "harbor")}, draft.id);
    }
    EXPECT_TRUE(outcome.succeeded());
    // One failure only, because the drafts are in another folder and are saved normally.
    EXPECT_EQ(outcome.saveFailures,
              QStringList{"The publish log could not be saved: No space left on device. The "
                          "write is kept in memory and saved with the next change."});
    // A fresh store finds nothing until retry has written the entry that was held back.
    EXPECT_TRUE(PublishLogStore(folder("log")).allEntries().isEmpty());
    OwnFileSaves::shared().retry();
    EXPECT_EQ(PublishLogStore(folder("log")).allEntries(), QList<PublishLogEntry>{outcome.entry});
}

TEST_F(PublishCenterTest, TheShownReviewAndOptionsNotifyOnlyWhenTheyChange) {
    int changes = 0;
    QObject::connect(center.get(), &PublishCenter::changed, [&] { ++changes; });
    // Nothing was shown before, so clearing it is no change and must not notify.
    center->setPresentation(std::nullopt);
    EXPECT_EQ(changes, 0);

    ReviewRequest request{QUuid::createUuid(), "9", std::nullopt, PublishSource::mcp,
                          keywords("en-US", "harbor"), QStringList{"en-US"}, "us"};
    center->setReviewRequest(request);
    EXPECT_EQ(changes, 1);
    center->setReviewRequest(request);
    EXPECT_EQ(changes, 1);
    // The new id alone makes this a different request, even though the content is the same.
    request.id = QUuid::createUuid();
    center->setReviewRequest(request);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(center->reviewRequest(), request);

    const OptionsPresentation options{QUuid::createUuid(), "9", "us", "en-US",
                                      {{"Tidewell", " Tides ", "  ", "Short."}},
                                      {"en-US"}, clock.now()};
    center->setPresentation(options);
    // The second, equal call adds nothing: the count goes from 2 to 3, not to 4.
    center->setPresentation(options);
    EXPECT_EQ(changes, 3);
    center->setPresentation(std::nullopt);
    EXPECT_EQ(changes, 4);
    // Texts are trimmed when an option becomes a change: " Tides " turns into "Tides", and the
    // keywords, which hold only spaces, become unset so that they leave the field as it is.
    EXPECT_EQ(options.options[0].change("de-DE"),
              (LocaleChange{"de-DE", "Tidewell", "Tides", std::nullopt, "de-DE"}));
}

} // namespace
} // namespace vantora::test
