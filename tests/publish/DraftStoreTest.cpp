/*
 * Checks that plan drafts are kept in one JSON file and that damaged records, refused edits and
 * failing disks cost no more than they must. A DraftStore holds its drafts in memory and saves
 * them on a change, so the tests open a second store on the same folder to see what really reached
 * the disk. A manual clock fixes the times that drafts carry. Saves that fail are also noted in
 * the shared OwnFileSaves, which can retry them later.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/FileWriting.h"
#include "platform/JsonWriter.h"
#include "platform/ManualClock.h"
#include "platform/OwnFileSaves.h"
#include "plan/MetadataTools.h"
#include "publish/DraftStore.h"
#include "support/TestHome.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

class DraftStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&clock); }
    // The clock is a member of the fixture and dies with it, so the global pointer has to be
    // cleared first.
    void TearDown() override { Clock::setCurrent(nullptr); }

    QString folder() const { return test::TestHome::path() + QStringLiteral("/store"); }
    QString filePath() const { return folder() + QStringLiteral("/drafts.json"); }

    // A draft takes its time when it is made here, not when it is added, so tests advance the
    // clock between calls to set the order of drafts.
    PlanDraft makeDraft(const char* appId, const char* keywords = "photo,editor") {
        return PlanDraft::create(q(appId), q("us"), q("en-US"), q("Photo Editor"), {}, q(keywords),
                                 q("Because."), PlanDraft::Origin::mcp,
                                 MetadataTools::validateFields(q("Photo Editor"), {}, q(keywords)),
                                 clock.now());
    }

    QStringList asideFiles() const {
        return QDir(folder()).entryList({QStringLiteral("drafts.json.unreadable-*")});
    }

    ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
};

TEST_F(DraftStoreTest, FirstAddCreatesTheFileWhichReadsBack) {
    DraftStore store(folder());
    EXPECT_TRUE(store.drafts().isEmpty());
    // Opening a store only reads. The folder comes into being with the first save.
    EXPECT_FALSE(QDir(folder()).exists());

    int changes = 0;
    QObject::connect(&store, &DraftStore::changed, [&] { ++changes; });
    const PlanDraft draft = makeDraft("123", "24/7,timer");
    store.add(draft);
    EXPECT_EQ(changes, 1);

    const QByteArray bytes = readWholeFile(filePath()).value_or(QByteArray());
    // The exact bytes matter here: keys in alphabetical order, times in whole UTC seconds, slashes
    // escaped and everything on one line.
    EXPECT_TRUE(bytes.startsWith(R"([{"appId":"123","createdAt":"2026-03-01T12:00:00Z",)"));
    EXPECT_TRUE(bytes.contains(R"("keywords":"24\/7,timer")"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_EQ(DraftStore(folder()).drafts(), QList<PlanDraft>{draft});
}

TEST_F(DraftStoreTest, WithoutAFolderItKeepsItsFileInApplicationSupport) {
    DraftStore store;
    store.add(makeDraft("123"));
    EXPECT_TRUE(QFile::exists(AppPaths::inApplicationSupport(QStringLiteral("drafts.json"))));
}

TEST_F(DraftStoreTest, ABadRecordLosesOnlyItselfAndTheFileIsKeptAside) {
    const PlanDraft good = makeDraft("123");
    QJsonObject bad = makeDraft("456").toJson();
    // No draft status has this name, so the second record cannot be read while the JSON around it
    // stays valid.
    bad.insert(QStringLiteral("status"), QStringLiteral("archived"));
    const QByteArray original =
        "[" + JsonWriter::write(good.toJson()) + "," + JsonWriter::write(bad) + "]";
    ASSERT_TRUE(writeFileAtomically(filePath(), original));

    DraftStore store(folder());
    EXPECT_EQ(store.drafts(), QList<PlanDraft>{good});
    // Reading alone sets nothing aside. The copy is made by the first save, which would otherwise
    // overwrite the record that could not be read.
    EXPECT_TRUE(asideFiles().isEmpty());

    const PlanDraft added = makeDraft("789");
    store.add(added);
    EXPECT_EQ(DraftStore(folder()).drafts(), (QList<PlanDraft>{good, added}));
    ASSERT_EQ(asideFiles().size(), 1);
    // The copy is the old file byte for byte, including the good record.
    EXPECT_EQ(readWholeFile(folder() + u'/' + asideFiles().first()), original);
}

TEST_F(DraftStoreTest, AFileThatIsNotJsonReadsEmptyAndIsKeptAside) {
    ASSERT_TRUE(writeFileAtomically(filePath(), "not json"));
    DraftStore store(folder());
    EXPECT_TRUE(store.drafts().isEmpty());
    store.add(makeDraft("123"));
    EXPECT_EQ(DraftStore(folder()).drafts().size(), 1);
    EXPECT_EQ(asideFiles().size(), 1);
}

TEST_F(DraftStoreTest, UpdateTrimsAndClearsFieldsOfPendingDraftsOnly) {
    DraftStore store(folder());
    const PlanDraft draft = makeDraft("123");
    store.add(draft);
    clock.advance(60);

    const MetadataValidation none;
    // Text that is only white space clears a field just as nullopt does, and other text loses the
    // white space around it.
    store.update(draft.id, q(" \n "), q("  Focus timer\n"), std::nullopt, none);
    const PlanDraft edited = *store.draft(draft.id);
    EXPECT_EQ(edited.name, std::nullopt);
    EXPECT_EQ(edited.subtitle, q("Focus timer"));
    EXPECT_EQ(edited.keywords, std::nullopt);
    EXPECT_EQ(edited.validation, none);
    EXPECT_EQ(edited.updatedAt, clock.now());
    // A cleared field is left out of the file altogether.
    EXPECT_FALSE(readWholeFile(filePath())->contains("\"name\""));

    // A control character inside a text is refused with an exception, and the draft stays as the
    // last good edit left it.
    EXPECT_THROW(store.update(draft.id, q("Photo\u001FEditor"), {}, {}, none), InvalidDraftError);
    EXPECT_EQ(*store.draft(draft.id), edited);

    store.setStatus(draft.id, PlanDraft::Status::discarded);
    // The bytes and the draft are noted after the discard, and the clock then moves on, so even an
    // update that touched nothing but the time would be noticed.
    const QByteArray saved = *readWholeFile(filePath());
    const PlanDraft discarded = *store.draft(draft.id);
    clock.advance(60);
    store.update(draft.id, q("New"), q("New"), q("new"), none);
    EXPECT_EQ(*store.draft(draft.id), discarded);
    EXPECT_EQ(readWholeFile(filePath()), saved);
}

TEST_F(DraftStoreTest, SetStatusWritesForAKnownIdEvenWhenUnchanged) {
    {
        DraftStore store(folder());
        // An unknown id changes nothing, so no file is created for it.
        store.setStatus(QUuid::createUuid(), PlanDraft::Status::published);
        EXPECT_FALSE(QFile::exists(filePath()));
    }
    ASSERT_TRUE(
        writeFileAtomically(filePath(), "[" + JsonWriter::write(makeDraft("123").toJson()) + "]"));
    DraftStore store(folder());
    const PlanDraft draft = store.drafts().first();
    // With the file gone, its return proves that a save took place, although the draft was pending
    // already.
    QFile::remove(filePath());
    clock.advance(5);
    store.setStatus(draft.id, PlanDraft::Status::pending);
    EXPECT_TRUE(QFile::exists(filePath()));
    EXPECT_EQ(store.drafts().first().updatedAt, clock.now());
}

TEST_F(DraftStoreTest, PendingIsNewestFirstPerExactAppId) {
    DraftStore store(folder());
    const PlanDraft first = makeDraft("abc");
    // The gap of 0.3 seconds orders the two drafts in memory but is lost in the file, which the
    // last check relies on.
    clock.advance(0.3);
    const PlanDraft sameSecond = makeDraft("abc");
    clock.advance(60);
    const PlanDraft later = makeDraft("abc");
    const PlanDraft otherApp = makeDraft("ABC");
    for (const PlanDraft& draft : {first, sameSecond, later, otherApp}) {
        store.add(draft);
    }
    // This is the newest "abc" draft, and once published it must be missing from both lists below.
    store.setStatus(later.id, PlanDraft::Status::published);

    auto ids = [](const QList<PlanDraft>& drafts) {
        QList<QUuid> found;
        for (const PlanDraft& draft : drafts) {
            found.append(draft.id);
        }
        return found;
    };
    EXPECT_EQ(ids(store.pending(q("abc"))), (QList<QUuid>{sameSecond.id, first.id}));
    EXPECT_EQ(ids(store.pending()), (QList<QUuid>{otherApp.id, sameSecond.id, first.id}));
    // The file keeps whole seconds, so after a restart the two share a time and keep their order.
    EXPECT_EQ(ids(DraftStore(folder()).pending(q("abc"))), (QList<QUuid>{first.id, sameSecond.id}));
}

TEST_F(DraftStoreTest, AnUnwritableFolderKeepsTheDraftForThisRunOnly) {
    // A plain file now stands where the parent folder should be, so the inner folder cannot be
    // created and every save fails.
    ASSERT_TRUE(writeFileAtomically(folder(), "a file where the folder should be"));
    const QString blocked = folder() + QStringLiteral("/inner");
    DraftStore store(blocked);
    store.add(makeDraft("123"));
    EXPECT_EQ(store.drafts().size(), 1);
    EXPECT_TRUE(DraftStore(blocked).drafts().isEmpty());
}

TEST_F(DraftStoreTest, AChangeAFullDiskRefusesIsToldWithTheReasonAndWrittenLater) {
    const MetadataValidation none;
    struct Case {
        const char* name;
        // Returns what the store's own call returned, which is whether the change reached the
        // disk.
        std::function<bool(DraftStore&, const QUuid&)> change;
    };
    const Case cases[] = {
        {"add", [&](DraftStore& store, const QUuid&) { return store.add(makeDraft("456")); }},
        {"update",
         [&](DraftStore& store, const QUuid& id) {
             return store.update(id, q("Edited"), {}, q("edited"), none);
         }},
        {"status",
         [&](DraftStore& store, const QUuid& id) {
             return store.setStatus(id, PlanDraft::Status::discarded);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder, so no drafts carry over from the one before.
        QDir(folder()).removeRecursively();
        DraftStore store(folder());
        const PlanDraft first = makeDraft("123");
        ASSERT_TRUE(store.add(first));
        const QByteArray before = *readWholeFile(filePath());
        {
            // The disk counts as full only while this object lives. The inner block ends it before
            // the save that has to succeed.
            FullDiskForTesting full(folder());
            EXPECT_FALSE(c.change(store, first.id));
            EXPECT_EQ(store.saveError(), q("No space left on device."));
            // A refused save leaves the earlier file whole, not cut short or emptied.
            EXPECT_EQ(readWholeFile(filePath()), before);
            EXPECT_EQ(OwnFileSaves::shared().failures().value(filePath()),
                      "Vantora could not save its changes to drafts.json: No space left on "
                      "device.");
        }
        // Memory already holds the refused change, so this list plus the later draft is just what
        // the next save must write.
        const QList<PlanDraft> inMemory = store.drafts();
        // The next save that lands writes the change the disk refused too.
        const PlanDraft later = makeDraft("789");
        ASSERT_TRUE(store.add(later));
        EXPECT_EQ(store.saveError(), std::nullopt);
        // A save that lands also takes the file off the shared list of failures.
        EXPECT_FALSE(OwnFileSaves::shared().failures().contains(filePath()));
        EXPECT_EQ(DraftStore(folder()).drafts(), inMemory + QList<PlanDraft>{later});
    }
}

TEST_F(DraftStoreTest, ARetryWritesWhatAFullDiskRefused) {
    DraftStore store(folder());
    const PlanDraft draft = makeDraft("123");
    {
        FullDiskForTesting full(folder());
        EXPECT_FALSE(store.add(draft));
        // A retry on a disk that is still full fails again and keeps the reason.
        OwnFileSaves::shared().retry();
        EXPECT_EQ(store.saveError(), q("No space left on device."));
    }
    EXPECT_FALSE(QFile::exists(filePath()));
    // No new change is needed: the retry alone writes the draft that is still held in memory.
    OwnFileSaves::shared().retry();
    EXPECT_EQ(store.saveError(), std::nullopt);
    EXPECT_EQ(DraftStore(folder()).drafts(), QList<PlanDraft>{draft});
}

} // namespace
} // namespace vantora
