/*
 * Tests the store on a real file: what survives reopening, what a failed save or read leaves
 * behind, and which files are refused. Most tests write in one block, close the store at its end,
 * and open the file again so that the answers come from disk. Some reach around the store with a
 * raw SQL connection, overwritten pages or links to bring about a failure, then compare the file's
 * bytes to show that it was left alone. After each test the fixture checks any file still in
 * place, so tests that end with a ruined file must delete it themselves.
 */
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include "SampleModels.h"
#include "support/RunTask.h"
#include "support/StoreDamage.h"
#include "model/Schema.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {
namespace {

using test::integrityCheck;
using test::sampleApp;
using test::sampleKeyword;
using test::sampleRun;
using test::sampleSnapshot;
using test::storePath;

// Turns autosave off so that a test decides by its own save() call when changes are written. A
// call whose result is dropped opens the store and closes it again at once.
std::unique_ptr<ModelContainer> openStore() {
    auto container = ModelContainer::open(Schema::current(), storePath());
    container->mainContext().setAutosaveEnabled(false);
    return container;
}

// Runs SQL on the store file through a connection of its own, as another program would.
void executeOnFile(const QString& sql) {
    // The name is used again on each call, which works because the connection is removed at the
    // end. The block ends first so that the database and query objects are gone by then.
    const QString connection = QStringLiteral("raw-sql");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(storePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

class ModelContainerTest : public ::testing::Test {
protected:
    // Runs after the test body, when the stores opened there as locals are closed. A missing file
    // is fine, which is how tests with damaged or foreign files get past this check.
    void TearDown() override {
        if (QFile::exists(storePath())) {
            EXPECT_EQ(integrityCheck(storePath()), QStringLiteral("ok"));
        }
    }
};

TEST_F(ModelContainerTest, AnAppWithItsHistorySurvivesReopeningInOrder) {
    // The odd millisecond part shows whether times are stored in full or cut to seconds.
    const QDateTime capturedAt(QDate(2025, 6, 30), QTime(23, 59, 58, 987), Qt::UTC);
    {
        auto store = openStore();
        auto& context = store->mainContext();
        auto app = sampleApp(QStringLiteral("1"));
        app->setReportsCreatedAt(capturedAt);
        app->setRankingsJSON(QByteArrayLiteral("{\"us\":{}}"));
        context.insert(app);
        for (const char* storefront : {"us", "gb", "de"}) {
            auto run = sampleRun(QString::fromLatin1(storefront));
            app->appendRun(run);
            for (const char* text : {"zebra", "apple", "mango"}) {
                run->appendKeyword(sampleKeyword(QStringLiteral("%1 %2").arg(storefront, text)));
            }
        }
        for (const char* locale : {"fr-FR", "en-US"}) {
            auto snapshot = sampleSnapshot(QString::fromLatin1(locale));
            snapshot->setCapturedAt(capturedAt);
            // Setting the app on the snapshot must also put the snapshot on the app's list, the
            // same as appending it from the other side.
            snapshot->setApp(app);
        }
        // Run 1 is "gb" and its result 2 is "gb mango". This is the one result that gets optional
        // values, so the others can show absence.
        auto keyword = app->runs()[1]->keywords()[2];
        keyword->setSerpFit(0.25);
        keyword->setInputTokens(0);
        // The length is passed because a QByteArray made from the bare literal would end at the
        // zero byte.
        keyword->setSerpJSON(QByteArray("[\0]", 3));
        // After a removal and a re-append, list order differs from insertion order.
        context.remove(app->runs()[0]);
        app->appendRun(sampleRun(QStringLiteral("jp")));
        // The list now reads gb, de, jp, so this is "gb". Taking it off the app and setting it
        // again puts it at the end: de, jp, gb.
        auto moved = app->runs()[0];
        moved->setApp(nullptr);
        moved->setApp(app);
        context.save();
    }
    auto store = openStore();
    auto& context = store->mainContext();
    const auto apps = context.fetch<TrackedApp>();
    ASSERT_EQ(apps.size(), 1);
    const auto app = apps[0];
    EXPECT_EQ(app->name(), QStringLiteral("App 1"));
    EXPECT_EQ(app->reportsCreatedAt(), capturedAt);
    EXPECT_EQ(app->reportsCreatedAt()->time().msec(), 987);
    EXPECT_EQ(app->listingSyncedAt(), std::nullopt);
    EXPECT_EQ(app->artworkURL(), std::nullopt);
    EXPECT_EQ(app->rankingsJSON(), QByteArrayLiteral("{\"us\":{}}"));

    QStringList storefronts;
    for (const auto& run : app->runs()) {
        storefronts.append(run->storefront());
        // The way back from run to app must lead to the very object that was fetched, not to a
        // second copy.
        EXPECT_EQ(run->app(), app);
    }
    EXPECT_EQ(storefronts, (QStringList{"de", "jp", "gb"}));
    QStringList texts;
    for (const auto& keyword : app->runs()[2]->keywords()) {
        texts.append(keyword->text());
        EXPECT_EQ(keyword->run(), app->runs()[2]);
    }
    // The texts are in neither alphabetical nor reverse order, so only a stored list order can
    // give this result.
    EXPECT_EQ(texts, (QStringList{"gb zebra", "gb apple", "gb mango"}));
    const auto keyword = app->runs()[2]->keywords()[2];
    EXPECT_EQ(keyword->serpFit(), 0.25);
    EXPECT_EQ(keyword->inputTokens(), 0) << "zero is a value, not absence";
    EXPECT_EQ(keyword->serpJSON(), QByteArray("[\0]", 3));
    // Run 0 is "de", whose results were never given these values. They must read as absent and not
    // as zero.
    EXPECT_EQ(app->runs()[0]->keywords()[0]->serpFit(), std::nullopt);
    EXPECT_EQ(app->runs()[0]->keywords()[0]->inputTokens(), std::nullopt);
    EXPECT_TRUE(app->runs()[1]->keywords().isEmpty());

    ASSERT_EQ(app->snapshots().size(), 2);
    EXPECT_EQ(app->snapshots()[0]->locale(), QStringLiteral("fr-FR"));
    EXPECT_EQ(app->snapshots()[1]->capturedAt(), capturedAt);
    EXPECT_TRUE(app->snapshots()[1]->isLive());

    // Compares pointers: a second fetch has to give the object already in memory, or edits could
    // be made to two copies of a row.
    EXPECT_EQ(context.fetch<TrackedApp>()[0], app) << "one object per stored row";
    // Nine results were made. The three of the removed "us" run went with it, and "jp" never had
    // one.
    EXPECT_EQ(context.count<KeywordResult>(), 6);
}

TEST_F(ModelContainerTest, DeletingAnAppClearsItsRowsFromTheFile) {
    {
        auto store = openStore();
        auto app = sampleApp(QStringLiteral("1"));
        store->mainContext().insert(app);
        auto run = sampleRun(QStringLiteral("us"));
        app->appendRun(run);
        run->appendKeyword(sampleKeyword(QStringLiteral("photo")));
        app->appendSnapshot(sampleSnapshot(QStringLiteral("en-US")));
        store->mainContext().save();
    }
    {
        auto store = openStore();
        auto& context = store->mainContext();
        // The app is removed without reading its runs in this store, so the deletion must also
        // reach rows that are not yet in memory.
        context.remove(context.fetch<TrackedApp>()[0]);
        context.save();
    }
    // Opens the file once more so that the counts reflect what was written, not what the deleting
    // store remembers.
    auto store = openStore();
    EXPECT_EQ(store->mainContext().count<TrackedApp>(), 0);
    EXPECT_EQ(store->mainContext().count<AnalysisRun>(), 0);
    EXPECT_EQ(store->mainContext().count<KeywordResult>(), 0);
    EXPECT_EQ(store->mainContext().count<ListingSnapshot>(), 0);
}

TEST_F(ModelContainerTest, StoredRecordsWithoutOptionalFieldsReadTheDefaults) {
    {
        auto store = openStore();
        store->mainContext().insert(sampleApp(QStringLiteral("1")));
        store->mainContext().save();
    }
    // A record whose columns were never written reads the schema defaults too.
    executeOnFile(QStringLiteral("INSERT INTO TrackedApp (appId) VALUES ('2')"));
    // Opened after the raw insert, with two rows to read: one written by the store and one that
    // has nothing but an appId.
    auto store = openStore();
    const auto apps = store->mainContext().fetch<TrackedApp>();
    ASSERT_EQ(apps.size(), 2);
    for (const auto& app : apps) {
        SCOPED_TRACE(app->appId().toStdString());
        EXPECT_TRUE(app->currentKeywords().isEmpty());
        EXPECT_TRUE(app->bundleId().isEmpty());
        EXPECT_TRUE(app->primaryLocale().isEmpty());
        EXPECT_FALSE(app->ascConnected());
        EXPECT_TRUE(app->searchChoicesJSON().isEmpty());
        EXPECT_TRUE(app->rankingsJSON().isEmpty());
        EXPECT_TRUE(app->runs().isEmpty());
        EXPECT_TRUE(app->snapshots().isEmpty());
    }
    // Checked for the first app only, as the row put in by raw SQL was given no times.
    EXPECT_EQ(apps[0]->createdAt(), apps[0]->lastUsed());
    EXPECT_TRUE(apps[0]->createdAt().isValid());
}

// Makes the file refuse every write to one table, as a full disk or a read-only file would.
void refuseWritesTo(const QString& table) {
    // The triggers are stored in the file itself, so they also stop a store that is already open.
    // DELETE is not covered. RAISE(ABORT) fails the statement with the given text, which the
    // failed save test looks for in the error.
    for (const char* event : {"INSERT", "UPDATE"}) {
        executeOnFile(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON \"%1\" "
                                     "BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END")
                          .arg(table, QLatin1String(event)));
    }
}

// Has to build the same names as refuseWritesTo, for example refuse_AnalysisRun_INSERT, or DROP
// TRIGGER fails.
void allowWritesTo(const QString& table) {
    for (const char* event : {"INSERT", "UPDATE"}) {
        executeOnFile(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(table, QLatin1String(event)));
    }
}

TEST_F(ModelContainerTest, AFailedSaveIsReportedKeepsTheChangesAndIsRetried) {
    {
        auto store = openStore();
        auto& context = store->mainContext();
        QStringList failures;
        int saves = 0;
        QObject::connect(&context, &ModelContext::saveFailed,
                         [&](const QString& message) { failures.append(message); });
        // Only successful saves raise this count, so it can be set against the list of failures
        // below.
        QObject::connect(&context, &ModelContext::saved, [&] { ++saves; });
        auto first = sampleApp(QStringLiteral("1"));
        context.insert(first);
        context.insert(sampleApp(QStringLiteral("2")));
        context.save();
        // Placed after the first save, so both apps are stored and only the run to come is
        // refused.
        refuseWritesTo(QStringLiteral("AnalysisRun"));

        // Two changes go into one save: the rename could be written, the new run cannot. They have
        // to fail together, which the second store opened below confirms.
        first->setName(QStringLiteral("Renamed"));
        first->appendRun(sampleRun(QStringLiteral("us")));
        EXPECT_THROW(context.save(), Error);
        ASSERT_EQ(failures.size(), 1);
        // The text kept by the context is the same one the signal carried, so a view that connects
        // late can still show it.
        EXPECT_EQ(context.saveError(), failures[0]);
        EXPECT_TRUE(failures[0].contains(storePath())) << failures[0].toStdString();
        EXPECT_TRUE(failures[0].contains(QLatin1String("disk refused the write")));
        // The changes are still marked as unsaved, which is what makes the later retry possible.
        EXPECT_TRUE(context.hasChanges());
        EXPECT_EQ(first->name(), QStringLiteral("Renamed"));
        {
            // A second store on the same file has no share in the first one's memory, so it sees
            // only what was committed.
            auto reader = openStore();
            const auto stored = reader->mainContext().fetch<TrackedApp>();
            ASSERT_EQ(stored.size(), 2);
            EXPECT_EQ(stored[0]->name(), QStringLiteral("App 1")) << "nothing half-saved";
            EXPECT_EQ(reader->mainContext().count<AnalysisRun>(), 0);
        }

        // With autosave on, the next change tries again, and is reported again.
        context.setAutosaveEnabled(true);
        // The change queues an autosave, and sendPostedEvents runs it at once. Unlike save(), this
        // failure arrives through the signal alone, since no caller is there to catch an
        // exception.
        first->setSubtitle(QStringLiteral("Changed again"));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(failures.size(), 2);
        EXPECT_EQ(saves, 1);

        allowWritesTo(QStringLiteral("AnalysisRun"));
        // With the triggers gone, one retry writes all that is pending, the earlier rename and run
        // as well as the later subtitle. It also clears the error and the mark for unsaved
        // changes.
        EXPECT_TRUE(context.retrySave());
        EXPECT_TRUE(context.saveError().isEmpty());
        EXPECT_FALSE(context.hasChanges());
        EXPECT_EQ(saves, 2);
    }
    auto store = openStore();
    const auto stored = store->mainContext().fetch<TrackedApp>();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0]->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(stored[0]->subtitle(), QStringLiteral("Changed again"));
    EXPECT_EQ(stored[0]->runs().size(), 1);
}

TEST_F(ModelContainerTest, AStoreWhoseFolderIsRenamedBeforeItsWalkIsNotRefused) {
    {
        auto store = openStore();
        store->mainContext().insert(sampleApp(QStringLiteral("1")));
        store->mainContext().save();
    }
    // The walk waits to be asked, as in a windowed start, and nothing is written before it; the
    // user moves the folder meanwhile. Nothing says the file is damaged, so it is not refused.
    const QString folder = QFileInfo(storePath()).absolutePath();
    // Stays next to the old folder, so the rename does not have to copy across file systems.
    const QString moved = folder + QStringLiteral(".moved");
    {
        // With whenAsked, opening does not start the walk over the file's pages. It is first asked
        // for by awaitPageCheck below, when the path no longer exists.
        auto store = ModelContainer::open(Schema::current(), storePath(),
                                          ModelContainer::WalkStart::whenAsked);
        ASSERT_TRUE(QDir().rename(folder, moved));
        EXPECT_NO_THROW(store->awaitPageCheck());
        EXPECT_FALSE(store->mainContext().isDamaged());
        // The connection opened before the rename still reads the file in its new place.
        EXPECT_EQ(store->mainContext().count<TrackedApp>(), 1);
    }
    // Runs after the store has closed. Nothing is left at storePath(), so the fixture has no file
    // to check.
    QDir(moved).removeRecursively();
}

TEST_F(ModelContainerTest, AFileWithADamagedPageIsRefusedAndLeftUntouched) {
    {
        auto store = openStore();
        auto& context = store->mainContext();
        auto app = sampleApp(QStringLiteral("1"));
        context.insert(app);
        // 50 runs of 99 results are 4950 rows with 300 bytes of JSON each, about 1.5 MB. Even with
        // the largest page size of 65536 bytes that is more than the 20 pages asked for below.
        for (int r = 0; r < 50; ++r) {
            auto run = sampleRun(QStringLiteral("us"));
            app->appendRun(run);
            for (int k = 0; k < 99; ++k) {
                auto keyword = sampleKeyword(QStringLiteral("search %1 %2").arg(r).arg(k));
                keyword->setSerpJSON(QByteArray(300, 'j'));
                run->appendKeyword(keyword);
            }
        }
        context.save();
    }
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Eighteen bytes are just enough to include offsets 16 and 17, where the page size is.
    const QByteArray header = file.read(18);
    // The page size sits big-endian at offset 16 of the header; the value 1 means 65536.
    const int stored = (uchar(header[16]) << 8) | uchar(header[17]);
    // The bytes 0x10 0x00 give 4096. 65536 does not fit into two bytes, which is why it has a code
    // of its own.
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    const qint64 pages = file.size() / pageSize;
    ASSERT_GT(pages, 20);
    // The whole-number division comes first, so the offset falls on the start of a page. With 401
    // pages of 4096 bytes it is 200 * 4096 = 819200.
    ASSERT_TRUE(file.seek(pages / 2 * pageSize));
    file.write(QByteArray(int(pageSize), '\xA5'));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Taken after the damage, as the state that each of the four rounds below must leave
    // unchanged.
    const QByteArray damaged = file.readAll();
    file.close();

    // Whether the walk starts as the file opens or waits to be asked, both the check and a write
    // that comes before anything asked find the damage, and the file is left as it was.
    using Walk = ModelContainer::WalkStart;
    for (const Walk walk : {Walk::atOnce, Walk::whenAsked}) {
        for (const bool writeFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "walk asked for later: " << (walk == Walk::whenAsked)
                                            << ", a write first: " << writeFirst);
            // The opening is inside the try as well, because the error may come from it or from
            // either of the calls that follow.
            try {
                auto store = ModelContainer::open(Schema::current(), storePath(), walk);
                ModelContext& context = store->mainContext();
                // Off when a write comes first, so that the rename waits for the explicit save()
                // and its error is thrown here.
                context.setAutosaveEnabled(!writeFirst);
                if (writeFirst) {
                    context.fetch<TrackedApp>().value(0)->setName(QStringLiteral("Renamed"));
                    context.save();
                } else {
                    store->awaitPageCheck();
                }
                // Reached only if nothing was thrown, so getting this far is itself the failure.
                ADD_FAILURE() << "opened and read " << context.count<KeywordResult>() << " results";
            } catch (const Error& error) {
                EXPECT_TRUE(error.message().contains(storePath())) << error.what();
                EXPECT_TRUE(error.message().contains(QLatin1String("damaged"))) << error.what();
            }
            // The store was destroyed on leaving the try block, so the comparison also covers
            // anything that closing might have written.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), damaged);
            file.close();
        }
    }
    // Must go before the fixture's check, which would not get "ok" from this file.
    QFile::remove(storePath());
}

// A read of the store happens inside a view's painting or a click's handling, where nothing may
// throw: each kind of read that reaches a damaged page answers with what memory holds (nothing
// of what it could not read), the store says so once, reads no more of that part and writes
// nothing more to the file.
TEST_F(ModelContainerTest, AReadOfADamagedPageAnswersWithWhatMemoryHoldsAndIsToldOnce) {
    using Read = std::function<qsizetype(ModelContext&, const std::shared_ptr<AnalysisRun>&)>;
    // Each entry starts a different kind of read on the same unread list and returns how many
    // items it got. The expected number is zero for each.
    const struct {
        const char* name;
        Read read;
    } cases[] = {
        {"the run's results on first use",
         [](ModelContext&, const auto& run) { return run->keywords().size(); }},
        {"one field of each of the run's results",
         [](ModelContext&, const auto& run) { return run->keywordTexts().size(); }},
        {"the run's results on a worker",
         [](ModelContext& context, const auto& run) {
             // The task's result is false when the list could not be read. The second read then
             // shows that memory holds no results either.
             EXPECT_FALSE(test::runTask(context.loadRelated(run, AnalysisRun::KeywordsProperty)));
             return run->keywords().size();
         }},
        {"every result of the store",
         [](ModelContext& context, const auto&) { return context.count<KeywordResult>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto store = openStore();
            auto app = sampleApp(QStringLiteral("1"));
            store->mainContext().insert(app);
            auto run = sampleRun(QStringLiteral("us"));
            app->appendRun(run);
            // 300 results with 600 bytes of JSON each make 180000 bytes, so their rows fill many
            // pages of the file.
            for (int k = 0; k < 300; ++k) {
                auto keyword = sampleKeyword(QStringLiteral("search %1").arg(k));
                keyword->setSerpJSON(QByteArray(600, 'j'));
                run->appendKeyword(keyword);
            }
            store->mainContext().save();
        }
        // Opened anew so that the results are not in memory. The app and the run are fetched
        // before the damage is done, which leaves only the list of results to be read afterwards.
        auto store = openStore();
        ModelContext& context = store->mainContext();
        const auto app = context.fetch<TrackedApp>().value(0);
        ASSERT_NE(app, nullptr);
        const auto run = app->runs().value(0);
        ASSERT_NE(run, nullptr);
        QStringList told;
        // Connected before the file is damaged, so that the very first report is counted.
        QObject::connect(&context, &ModelContext::readFailed,
                         [&told](const QString& damage) { told.append(damage); });
        ASSERT_TRUE(test::damageStorePages(storePath(), 0.5));
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray damaged = file.readAll();
        file.close();

        EXPECT_EQ(c.read(context, run), 0);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(storePath())) << told[0].toStdString();
        // The context keeps the reported text, for those who ask after the signal has gone by.
        EXPECT_EQ(context.damage(), told[0]);
        // Asked again, the answer is memory's, and the store says nothing more.
        EXPECT_EQ(run->keywords().size(), 0);
        EXPECT_EQ(run->keywordTexts().size(), 0);
        // Still one: the two further reads were answered from memory and did not report the damage
        // again.
        EXPECT_EQ(told.size(), 1);
        app->setName(QStringLiteral("Renamed"));
        // retrySave answers false where save() would throw. The new name stays in memory, but it
        // must not reach the damaged file.
        EXPECT_FALSE(context.retrySave());
        EXPECT_EQ(app->name(), QStringLiteral("Renamed"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged);
        file.close();
        // Closes the store before its file is deleted. The deletion lets the next case start with
        // a new store and keeps the fixture from checking a damaged one.
        store.reset();
        QFile::remove(storePath());
    }
}

TEST_F(ModelContainerTest, TextsThatLookLikeSqlAreStoredAndMatchedAsData) {
    // Covers quotes of both kinds, a text that would end a statement, a condition that is true for
    // each row, and the wildcard, escape and placeholder characters.
    const QStringList names{
        QStringLiteral("O'Brien's \"Best\" App"),
        QStringLiteral("x'); DROP TABLE TrackedApp; --"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("100% _match_ \\ ?"),
    };
    {
        auto store = openStore();
        int id = 1;
        for (const QString& name : names) {
            auto app = sampleApp(QString::number(id++));
            app->setName(name);
            store->mainContext().insert(app);
        }
        store->mainContext().save();
    }
    auto store = openStore();
    for (const QString& name : names) {
        // The filter is a C++ function run on the app objects, so the name is compared as a plain
        // string and is never part of a query.
        const auto found =
            store->mainContext().fetch<TrackedApp>({.filter = [&](const TrackedApp& app) {
                return app.name() == name;
            }});
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        EXPECT_EQ(found[0]->name(), name);
    }
    // Had the second name been run as SQL, the table and its rows would be gone.
    EXPECT_EQ(store->mainContext().count<TrackedApp>(), names.size());
}

TEST_F(ModelContainerTest, FilesThatAreNotThisStoreAreRefusedUntouched) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* messagePart;
    };
    // Each prepare step leaves a different file at storePath(): a store marked with a later major
    // version, a sound SQLite database without the store's tables, and bytes with no SQLite
    // header. The messages differ, so the user learns which of them it is.
    const QList<Case> cases{
        {"newer major version",
         [] {
             // Creates a complete store, and the dropped result closes it before the version is
             // changed from outside.
             openStore();
             executeOnFile(QStringLiteral(
                 "UPDATE _vantora_meta SET value = '2.0.0' WHERE key = 'schemaVersion'"));
         },
         "2.0.0"},
        {"another program's database",
         [] { executeOnFile(QStringLiteral("CREATE TABLE notes (body TEXT)")); },
         "not a Vantora database"},
        {"not a database at all",
         [] {
             QFile file(storePath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         },
         "not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file of the previous case. The folder is made as well, because neither
        // SQLite nor QFile creates one.
        QFile::remove(storePath());
        QDir().mkpath(QFileInfo(storePath()).absolutePath());
        c.prepare();
        // The bytes are read before the attempt to open, so that any write made on the way to the
        // refusal shows up afterwards.
        QFile before(storePath());
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        try {
            openStore();
            ADD_FAILURE() << "opened";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.messagePart))) << error.what();
        }
        QFile after(storePath());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
    }
    // The last file is not a database, so it must be gone before the fixture's integrity check.
    QFile::remove(storePath());
}

TEST_F(ModelContainerTest, ResultsReadOnFirstUseKeepChangesMadeBeforeTheRest) {
    {
        auto store = openStore();
        auto app = sampleApp(QStringLiteral("1"));
        store->mainContext().insert(app);
        for (const char* storefront : {"us", "gb", "de"}) {
            auto run = sampleRun(QString::fromLatin1(storefront));
            app->appendRun(run);
            for (const char* text : {"one", "two", "three"}) {
                run->appendKeyword(sampleKeyword(QStringLiteral("%1 %2").arg(storefront, text)));
            }
        }
        store->mainContext().save();
    }
    {
        auto store = openStore();
        auto& context = store->mainContext();
        const auto runs = context.fetch<TrackedApp>()[0]->runs();
        // Reads the "us" list now, while the results of "de" are still unread when that run is
        // deleted below.
        auto us = runs[0]->keywords();
        context.remove(us[1]);
        // Moves "gb one" to the end of the "us" list by setting its run.
        runs[1]->keywords()[0]->setRun(runs[0]);
        context.remove(runs[2]);
        // Reading every result now must neither bring back the deleted ones nor undo the move.
        EXPECT_EQ(context.count<KeywordResult>(), 5);
        QStringList texts;
        for (const auto& keyword : runs[0]->keywords()) {
            texts.append(keyword->text());
        }
        // The removed "us two" is missing and the moved result comes last, as if the whole list
        // had been in memory from the start.
        EXPECT_EQ(texts, (QStringList{"us one", "us three", "gb one"}));
        EXPECT_EQ(runs[1]->keywords().size(), 2);
        context.save();
    }
    auto store = openStore();
    EXPECT_EQ(store->mainContext().count<KeywordResult>(), 5);
    EXPECT_EQ(store->mainContext().fetch<TrackedApp>()[0]->runs()[0]->keywords().size(), 3);
}

TEST_F(ModelContainerTest, AListReadOnAWorkerIsFiledAsAFirstUseWouldFileIt) {
    {
        auto store = openStore();
        auto app = sampleApp(QStringLiteral("1"));
        store->mainContext().insert(app);
        for (const char* storefront : {"us", "gb"}) {
            auto run = sampleRun(QString::fromLatin1(storefront));
            app->appendRun(run);
            for (const char* text : {"one", "two", "three", "four"}) {
                run->appendKeyword(sampleKeyword(QStringLiteral("%1 %2").arg(storefront, text)));
            }
        }
        store->mainContext().save();
    }
    {
        auto store = openStore();
        auto& context = store->mainContext();
        const auto runs = context.fetch<TrackedApp>()[0]->runs();
        // Reads the second run's list on this thread, so there is something to change and save
        // while the first run's list is still unread.
        const auto gb = runs[1]->keywords();
        ASSERT_TRUE(context.relationUnread(*runs[0], AnalysisRun::KeywordsProperty));
        // Only makes the reading ready to be run to its end below, so that a change and a save can
        // come in between.
        auto reading = context.loadRelated(runs[0], AnalysisRun::KeywordsProperty);
        // A save while the worker reads leaves the run it reads as the file has it.
        context.remove(gb[1]);
        context.save();
        test::runTask(std::move(reading));
        // The list now counts as read, so later use is answered from memory and creates no second
        // set of objects.
        EXPECT_FALSE(context.relationUnread(*runs[0], AnalysisRun::KeywordsProperty));
        QStringList texts;
        for (const auto& keyword : runs[0]->keywords()) {
            texts.append(keyword->text());
            // The rows were read on a worker, but the objects have to belong to this thread, or
            // their queued signals and events would be delivered elsewhere.
            EXPECT_EQ(keyword->thread(), QThread::currentThread());
            EXPECT_EQ(keyword->run(), runs[0]);
        }
        EXPECT_EQ(texts, (QStringList{"us one", "us two", "us three", "us four"}));
        // The objects read aside are the store's own: their changes are saved.
        runs[0]->keywords()[1]->setText(QStringLiteral("us second"));
        // Saves the new text of "us two". It would not reach the file if the results read on the
        // worker were unknown to the context.
        context.save();
    }
    auto store = openStore();
    const auto runs = store->mainContext().fetch<TrackedApp>()[0]->runs();
    EXPECT_EQ(runs[0]->keywords()[1]->text(), QStringLiteral("us second"));
    EXPECT_EQ(runs[1]->keywords().size(), 3);
    // Eight results were stored and "gb two" was removed, which leaves seven.
    EXPECT_EQ(store->mainContext().count<KeywordResult>(), 7);
}

// A daily check needs only the texts of a tracked app's latest run: they are read in the list's
// order without its thousands of results coming into memory and staying there.
TEST_F(ModelContainerTest, OneFieldOfAnUnreadListIsReadWithoutMakingItsMembers) {
    {
        auto store = openStore();
        auto app = sampleApp(QStringLiteral("1"));
        store->mainContext().insert(app);
        // This run and its result are made first, so "gb one" should have an older row than the
        // two "us" results.
        auto gb = sampleRun(QStringLiteral("gb"));
        app->appendRun(gb);
        gb->appendKeyword(sampleKeyword(QStringLiteral("gb one")));
        auto us = sampleRun(QStringLiteral("us"));
        app->appendRun(us);
        for (const char* text : {"us one", "us two"}) {
            us->appendKeyword(sampleKeyword(QString::fromLatin1(text)));
        }
        // Saved before the move, so that "gb one" already has its row when it changes lists.
        store->mainContext().save();
        // An older row moved to the end of another list keeps its place there, not its row's.
        gb->keywords()[0]->setRun(us);
        store->mainContext().save();
    }
    auto store = openStore();
    auto& context = store->mainContext();
    const auto runs = context.fetch<TrackedApp>()[0]->runs();
    const auto us = runs[1];
    // "gb one" comes last although its row is the oldest, so reading the texts in row order would
    // fail.
    const QStringList expected{"us one", "us two", "gb one"};
    EXPECT_EQ(us->keywordTexts(), expected);
    // Asking for the texts alone must not mark the list as read, as that would mean its result
    // objects had been made.
    EXPECT_TRUE(context.relationUnread(*us, AnalysisRun::KeywordsProperty));
    EXPECT_TRUE(runs[0]->keywordTexts().isEmpty());

    // Once memory holds the list it is the truth, unsaved changes and all.
    us->keywords()[1]->setText(QStringLiteral("us second"));
    // The call to keywords() above brought the list into memory, so the texts now come from there
    // and include a change that was never saved.
    EXPECT_EQ(us->keywordTexts(), (QStringList{"us one", "us second", "gb one"}));
}

TEST_F(ModelContainerTest, ANewStoreAndItsFolderAreTheUsersAlone) {
    {
        auto store = openStore();
        store->mainContext().insert(sampleApp(QStringLiteral("1")));
        store->mainContext().save();
    }
    // On Unix, Qt reports the owner's rights a second time as those of the current user, so both
    // sets of flags are needed for an exact match with mode 600.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(storePath()), ownerOnly);
    // A folder also needs the execute right, without which its owner could not enter it. This
    // gives mode 700.
    EXPECT_EQ(QFile::permissions(QFileInfo(storePath()).path()),
              ownerOnly | QFile::ExeOwner | QFile::ExeUser);
}

// A store an earlier version left readable by others is made the user's alone as it opens; a
// link in the store's place is refused, and the file it points to is never written.
TEST_F(ModelContainerTest, AnOldStoreIsMadePrivateAndALinkIsNeverWrittenThrough) {
    QFile::remove(storePath());
    {
        auto store = openStore();
        store->mainContext().insert(sampleApp(QStringLiteral("1")));
        store->mainContext().save();
    }
    // Adds read rights for the group and for others, taking the file from mode 600 to 644.
    ASSERT_TRUE(QFile::setPermissions(storePath(), QFile::permissions(storePath()) |
                                                       QFile::ReadGroup | QFile::ReadOther));
    // Opening alone must put the rights back, with no change and no save.
    openStore();
    EXPECT_EQ(QFile::permissions(storePath()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const QString target = storePath() + QStringLiteral(".elsewhere");
    QFile::remove(target);
    // The real store moves to another name, which leaves its old place free for a link.
    ASSERT_TRUE(QFile::rename(storePath(), target));
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nowhere" : "a link to a store");
        // In the first round the link leads to the real store, in the second to a file that does
        // not exist.
        const QString pointed = dangling ? target + QStringLiteral(".missing") : target;
        ASSERT_TRUE(QFile::link(pointed, storePath()));
        // The real store is compared in both rounds, even when the link does not point to it.
        QFile before(target);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        try {
            openStore();
            ADD_FAILURE() << "opened through a link";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("is a link"))) << error.what();
        }
        QFile after(target);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
        // SQLite would normally create a missing database file, and through a dangling link that
        // would happen at the place it points to.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".missing")));
        // Deletes the link and not its target, so that the next round can put another one in its
        // place.
        QFile::remove(storePath());
    }
    QFile::remove(target);

    // A link beside the store, where the engine keeps its journal, is named as the link.
    openStore();
    // These are the names SQLite gives to its rollback journal, write-ahead log and shared memory
    // file, each made by adding an ending to the store's path.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                 QStringLiteral("-shm")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString journal = storePath() + suffix;
        QFile::remove(journal);
        // The link leads nowhere, so any file that turns up at the far end was created through it.
        ASSERT_TRUE(QFile::link(journal + QStringLiteral(".missing"), journal));
        try {
            openStore();
            ADD_FAILURE() << "opened beside a link";
        } catch (const Error& error) {
            // The message has to begin with the path of the link itself. One that named the store
            // would send the user to the wrong file.
            EXPECT_TRUE(error.message().startsWith(QDir::toNativeSeparators(journal) +
                                                   QStringLiteral(" is a link")))
                << error.what();
        }
        EXPECT_FALSE(QFileInfo::exists(journal + QStringLiteral(".missing")));
        // Cleared away so that the next ending is tested alone and the fixture can open the store.
        QFile::remove(journal);
    }
}

TEST_F(ModelContainerTest, SameMajorVersionOpensAndANewFileRecordsTheVersion) {
    openStore();
    executeOnFile(
        QStringLiteral("UPDATE _vantora_meta SET value = '1.4.2' WHERE key = 'schemaVersion'"));
    // A later minor version is accepted, in contrast to "2.0.0", which the test of refused files
    // expects to fail.
    EXPECT_NO_THROW(openStore());
}

TEST_F(ModelContainerTest, AStoreThatHoldsEverythingOpensBesideAReaderInTheMiddleOfARead) {
    {
        auto store = openStore();
        store->mainContext().insert(sampleApp(QStringLiteral("1")));
        store->mainContext().save();
    }
    // Another connection stays in the middle of a read, as the page walk does beside the start;
    // opening asks nothing of the file that would wait for it.
    const QString connection = QStringLiteral("long-reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(storePath());
        ASSERT_TRUE(db.open());
        // An open transaction with a query that has been stepped but not finished keeps SQLite's
        // read lock on the file. If opening had to write to the file, it could be held up by that
        // lock.
        ASSERT_TRUE(db.transaction());
        QSqlQuery reading(db);
        ASSERT_TRUE(reading.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")));
        ASSERT_TRUE(reading.next());
        EXPECT_NO_THROW({
            auto store = openStore();
            EXPECT_EQ(store->mainContext().count<TrackedApp>(), 1);
        });
        // The query is ended before the transaction, because a statement still being read would
        // keep hold of the file.
        reading.finish();
        db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST_F(ModelContainerTest, AutosavedChangesReachTheFile) {
    {
        // Opens the container directly, because openStore() would turn off the autosave that this
        // test is about.
        auto store = ModelContainer::open(Schema::current(), storePath());
        store->mainContext().insert(sampleApp(QStringLiteral("7")));
        // The insert only queued an autosave. This delivers it without running an event loop.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(store->mainContext().hasChanges());
        // No events are delivered after this change, so it is still pending when the store is
        // destroyed at the end of the block.
        store->mainContext().fetch<TrackedApp>()[0]->setName(QStringLiteral("Closing"));
    }
    auto store = openStore();
    EXPECT_EQ(store->mainContext().fetch<TrackedApp>()[0]->name(), QStringLiteral("Closing"))
        << "changes pending when the store closes are saved";
}

// The driver may be loaded ahead from another thread while the window's thread opens the
// store: neither leaves a connection of the other behind, and the store opens as ever.
TEST_F(ModelContainerTest, TheDriverLoadsFromAnotherThreadBesideAnOpenAndLeavesNoConnection) {
    // Taken before anything is opened, so that connections left by other tests do not disturb the
    // comparison.
    const QStringList before = QSqlDatabase::connectionNames();
    // Runs at the same time as the opening below, in no fixed order, so the test has to hold
    // whichever of the two comes first.
    std::thread loading([] { ModelContainer::loadDriver(); });
    {
        auto store = openStore();
        EXPECT_EQ(store->mainContext().count<TrackedApp>(), 0);
    }
    // The thread must be joined before it goes out of scope, or the program ends. It also has to
    // be finished before the connection names are compared.
    loading.join();
    // Loading once more, now from this thread and with the driver already there, must not leave a
    // connection either.
    ModelContainer::loadDriver();
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

} // namespace
} // namespace vantora
